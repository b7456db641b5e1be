// A waiter's round on the order pad, in Debian's chromium on a phone-sized screen: log in, open a
// free table with a composite sale and a weighed product, add items to an open table.
// Usage: node pedido.mjs URL CHROMIUM [SCREENSHOTS_FOLDER]
import { abreGarcom, falha, roda } from './garcom.mjs';

const [url, chromium, telas] = process.argv.slice(2);

await roda(chromium, telas, async (navegador) => {
  const g = await abreGarcom(navegador, url, telas);
  const { pagina } = g;
  const entradas = async (produto, esperadas) => {
    const vistas = await g.entradasVisiveis();
    if (vistas.join() !== esperadas.join()) {
      falha(produto + ': a quantidade mostra ' + JSON.stringify(vistas) + ', esperado ' +
            JSON.stringify(esperadas));
    }
  };
  const envia = async () => {
    await g.revisa();
    await g.foto('4-revisao');
    await pagina.click('#enviar');
    await g.mensagem('Pedido enviado');
    await g.tela('mesa');
  };

  await pagina.goto(url, { waitUntil: 'networkidle0' });
  await g.foto('1-login');
  await g.entra();
  await pagina.waitForSelector('.mesa');
  await g.foto('2-mesas');

  // A free table: a composite sale (a plate, an addition, a weighed addition) and a weighed item;
  // a weight is asked in grams alone.
  await g.abreMesa('12');
  await pagina.click('#abrir-adicionar');
  await pagina.click('#modo-composto');
  await g.busca('prato');
  await g.clicaTexto('#produtos li', 'PRATO EXECUTIVO');
  await g.busca('ovo');
  await g.clicaTexto('#produtos li', 'OVO FRITO');
  await g.busca('salada');
  await g.clicaTexto('#produtos li', 'SALADA A PESO');
  await entradas('SALADA A PESO', ['gramas']);
  await g.gramas(200);
  await pagina.click('#concluir-composto');
  await pagina.click('#modo-item');
  await g.busca('picanha');
  await g.clicaTexto('#produtos li', 'PICANHA');
  await entradas('PICANHA', ['gramas']);
  await g.gramas(350);
  await g.foto('3-adicionar');
  await envia();
  // The table as its ticket shows it: weights in grams, the additions under their plate.
  await g.esperaItensMesa(4);
  await g.foto('5-mesa');
  const itens = await g.itensMesa();
  const esperados = [
    { texto: '1 × PRATO EXECUTIVO DO D', recuado: false },
    { texto: '+ OVO FRITO', recuado: true },
    { texto: '+ 200 g SALADA A PESO', recuado: true },
    { texto: '350 g PICANHA NA CHAPA AO ALHO', recuado: false },
  ];
  if (JSON.stringify(itens) !== JSON.stringify(esperados)) {
    falha('itens da mesa 12: ' + JSON.stringify(itens));
  }

  // An open table: two beers, the quantity raised with the "+" button, the only input shown.
  await pagina.click('#voltar');
  await g.abreMesa('13');
  await pagina.click('#abrir-adicionar');
  await pagina.select('#tipo-busca', 'descricao');
  await g.busca('cerveja');
  await g.clicaTexto('#produtos li', 'CERVEJA');
  await entradas('CERVEJA', ['quant']);
  await pagina.click('[data-passo="1"]');
  await g.confirmaQuantidade();
  await envia();
  await pagina.waitForFunction(() => [...document.querySelectorAll('#itens-mesa li')]
    .some((li) => li.textContent.includes('CERVEJA')));

  // One-handed at 360 pixels: nothing wider than the screen, every button a finger wide.
  const largura = await pagina.evaluate(() => document.documentElement.scrollWidth);
  if (largura > 360) falha('página mais larga que a tela: ' + largura);
  const pequenos = await pagina.evaluate(() => [...document.querySelectorAll('button')]
    .filter((b) => b.offsetParent !== null)
    .filter((b) => { const r = b.getBoundingClientRect(); return r.height < 44 || r.width < 44; })
    .map((b) => b.textContent));
  if (pequenos.length) falha('botões pequenos demais: ' + pequenos.join(', '));
  g.confere();
});
