// A waiter's round on the order pad, in Debian's chromium on a phone-sized screen: log in, open a
// free table with a composite sale and a weighed product, add items to an open table.
// Usage: node pedido.mjs URL CHROMIUM [SCREENSHOTS_FOLDER]
import puppeteer from 'puppeteer-core';
import path from 'node:path';

const [url, chromium, telas] = process.argv.slice(2);

const navegador = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions',
         '--disable-background-networking', '--disable-sync', '--lang=pt-BR'],
});
const falha = (texto) => { throw new Error(texto); };
try {
  const pagina = await navegador.newPage();
  await pagina.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  // Nothing but the service itself: a request to anywhere else fails the round.
  const alheios = [];
  await pagina.setRequestInterception(true);
  pagina.on('request', (r) => {
    if (!r.url().startsWith(url)) { alheios.push(r.url()); r.abort(); } else r.continue();
  });
  const erros = [];
  pagina.on('pageerror', (e) => erros.push(String(e)));

  const foto = async (nome) => {
    if (telas) await pagina.screenshot({ path: path.join(telas, nome + '.png') });
  };
  const clicaTexto = async (seletor, texto) => {
    await pagina.waitForFunction((s, t) => [...document.querySelectorAll(s)]
      .some((e) => e.offsetParent !== null && e.textContent.includes(t)), { timeout: 10000 }, seletor, texto);
    await pagina.evaluate((s, t) => [...document.querySelectorAll(s)]
      .find((e) => e.offsetParent !== null && e.textContent.includes(t)).click(), seletor, texto);
  };
  const busca = async (texto) => {
    await pagina.$eval('#busca', (e) => { e.value = ''; });
    await pagina.type('#busca', texto);
    await pagina.waitForFunction((t) => [...document.querySelectorAll('#produtos li')]
      .some((li) => li.textContent.toUpperCase().includes(t)), { timeout: 10000 }, texto.toUpperCase());
  };
  const gramas = async (g) => {
    await pagina.waitForSelector('#dlg-quant[open]');
    await pagina.type('#gramas', String(g));
    await pagina.click('#quant-ok');
    await pagina.waitForFunction(() => !document.querySelector('#dlg-quant').open);
  };
  const envia = async () => {
    await pagina.click('#ver-pedido');
    await pagina.waitForSelector('#tela-revisao:not([hidden])');
    await foto('4-revisao');
    await pagina.click('#enviar');
    await pagina.waitForFunction(() => document.querySelector('#mensagem').textContent.includes('Pedido enviado'),
      { timeout: 15000 });
    await pagina.waitForSelector('#tela-mesa:not([hidden])');
  };

  await pagina.goto(url, { waitUntil: 'networkidle0' });
  await pagina.waitForSelector('#tela-login:not([hidden])');
  await foto('1-login');
  await pagina.type('#usuario', 'garcom');
  await pagina.type('#senha', 'segredo');
  await pagina.click('#form-login button');
  await pagina.waitForSelector('.mesa');
  await foto('2-mesas');

  // A free table: a composite sale (a plate, an addition, a weighed addition) and a weighed item.
  await clicaTexto('.mesa', '12');
  await pagina.waitForSelector('#tela-mesa:not([hidden])');
  await pagina.click('#abrir-adicionar');
  await pagina.click('#modo-composto');
  await busca('prato');
  await clicaTexto('#produtos li', 'PRATO EXECUTIVO');
  await busca('ovo');
  await clicaTexto('#produtos li', 'OVO FRITO');
  await busca('salada');
  await clicaTexto('#produtos li', 'SALADA A PESO');
  await gramas(200);
  await pagina.click('#concluir-composto');
  await pagina.click('#modo-item');
  await busca('picanha');
  await clicaTexto('#produtos li', 'PICANHA');
  await gramas(350);
  await foto('3-adicionar');
  await envia();
  await pagina.waitForFunction(() => document.querySelectorAll('#itens-mesa li').length === 4);
  await foto('5-mesa');

  // An open table: two beers, the quantity raised with the "+" button.
  await pagina.click('#voltar');
  await clicaTexto('.mesa', '13');
  await pagina.waitForSelector('#tela-mesa:not([hidden])');
  await pagina.click('#abrir-adicionar');
  await pagina.select('#tipo-busca', 'descricao');
  await busca('cerveja');
  await clicaTexto('#produtos li', 'CERVEJA');
  await pagina.waitForSelector('#dlg-quant[open]');
  await pagina.click('[data-passo="1"]');
  await pagina.click('#quant-ok');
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
  if (alheios.length) falha('pedidos para fora do serviço: ' + alheios.join(', '));
  if (erros.length) falha('erros na página: ' + erros.join('; '));
  console.log('OK');
} catch (e) {
  // What the screen showed when the round stopped.
  const [pagina] = (await navegador.pages()).slice(-1);
  if (pagina) {
    console.log('tela:', await pagina.evaluate(() => document.body.innerText));
    if (telas) await pagina.screenshot({ path: path.join(telas, 'falha.png') });
  }
  throw e;
} finally {
  await navegador.close();
}
