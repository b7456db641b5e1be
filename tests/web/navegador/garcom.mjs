// What every round on the order pad shares: Debian's chromium on a phone-sized screen that talks
// to nothing but the service, and the waiter's gestures on the pad.
import puppeteer from 'puppeteer-core';
import path from 'node:path';

export const falha = (texto) => { throw new Error(texto); };

export async function abreNavegador(chromium) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions',
           '--disable-background-networking', '--disable-sync', '--lang=pt-BR'],
  });
}

// A tab on the service at url, as a phone held upright; the dialogs the page opens are answered
// with garcom.responde (true: OK) and their texts kept in garcom.dialogos.
export async function abreGarcom(navegador, url, telas) {
  const pagina = await navegador.newPage();
  await pagina.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const g = { pagina, alheios: [], erros: [], dialogos: [], responde: true };
  // Nothing but the service itself: a request to anywhere else fails the round.
  await pagina.setRequestInterception(true);
  pagina.on('request', (r) => {
    if (!r.url().startsWith(url)) { g.alheios.push(r.url()); r.abort(); } else r.continue();
  });
  pagina.on('pageerror', (e) => g.erros.push(String(e)));
  pagina.on('dialog', async (d) => {
    g.dialogos.push(d.message());
    if (g.responde) await d.accept(); else await d.dismiss();
  });

  g.foto = async (nome) => {
    if (telas) await pagina.screenshot({ path: path.join(telas, nome + '.png') });
  };
  g.clicaTexto = async (seletor, texto) => {
    await pagina.waitForFunction((s, t) => [...document.querySelectorAll(s)]
      .some((e) => e.offsetParent !== null && e.textContent.includes(t)), { timeout: 10000 }, seletor, texto);
    await pagina.evaluate((s, t) => [...document.querySelectorAll(s)]
      .find((e) => e.offsetParent !== null && e.textContent.includes(t)).click(), seletor, texto);
  };
  g.tela = async (nome) => pagina.waitForSelector('#tela-' + nome + ':not([hidden])');
  g.entra = async () => {
    await g.tela('login');
    await pagina.$eval('#usuario', (e) => { e.value = ''; });
    await pagina.type('#usuario', 'garcom');
    await pagina.type('#senha', 'segredo');
    await pagina.click('#form-login button');
  };
  g.abreMesa = async (numero) => {
    await g.clicaTexto('.mesa', numero);
    await g.tela('mesa');
  };
  g.busca = async (texto) => {
    await pagina.$eval('#busca', (e) => { e.value = ''; });
    await pagina.type('#busca', texto);
    await pagina.waitForFunction((t) => [...document.querySelectorAll('#produtos li')]
      .some((li) => li.textContent.toUpperCase().includes(t)), { timeout: 10000 }, texto.toUpperCase());
  };
  // Which of the quantity dialog's two inputs the waiter sees.
  g.entradasVisiveis = async () => {
    await pagina.waitForSelector('#dlg-quant[open]');
    return pagina.evaluate(() => ['quant', 'gramas'].filter((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return r.width > 0 && r.height > 0;
    }));
  };
  g.confirmaQuantidade = async () => {
    await pagina.click('#quant-ok');
    await pagina.waitForFunction(() => !document.querySelector('#dlg-quant').open);
  };
  g.gramas = async (quantas) => {
    await pagina.waitForSelector('#dlg-quant[open]');
    await pagina.type('#gramas', String(quantas));
    await g.confirmaQuantidade();
  };
  g.unidades = async (quantas) => {
    await pagina.waitForSelector('#dlg-quant[open]');
    await pagina.$eval('#quant', (e) => { e.value = ''; });
    await pagina.type('#quant', String(quantas));
    await g.confirmaQuantidade();
  };
  // From the table's screen: one product sold on its own.
  g.adiciona = async (busca, produto, quantidade) => {
    await pagina.click('#abrir-adicionar');
    await g.tela('adicionar');
    await g.busca(busca);
    await g.clicaTexto('#produtos li', produto);
    await quantidade();
  };
  g.revisa = async () => {
    await pagina.click('#ver-pedido');
    await g.tela('revisao');
  };
  g.mensagem = async (texto, timeout = 15000) => pagina.waitForFunction(
    (t) => document.querySelector('#mensagem').textContent.includes(t), { timeout }, texto);
  // The table's items as its screen lists them: text, and whether indented under the one before.
  g.itensMesa = async () => pagina.$$eval('#itens-mesa li', (lis) => lis.map((li) => ({
    texto: li.querySelector('.desc').textContent,
    recuado: li.querySelector('.desc').getBoundingClientRect().left >
      li.parentElement.getBoundingClientRect().left + 10,
  })));
  g.esperaItensMesa = async (quantos) => pagina.waitForFunction(
    (n) => document.querySelectorAll('#itens-mesa li').length === n, { timeout: 15000 }, quantos);
  g.confere = () => {
    if (g.alheios.length) falha('pedidos para fora do serviço: ' + g.alheios.join(', '));
    if (g.erros.length) falha('erros na página: ' + g.erros.join('; '));
  };
  return g;
}

// Runs a round and shows what the screen showed when it stopped.
export async function roda(chromium, telas, round) {
  const navegador = await abreNavegador(chromium);
  try {
    await round(navegador);
    console.log('OK');
  } catch (e) {
    const [pagina] = (await navegador.pages()).slice(-1);
    if (pagina) {
      console.log('tela:', await pagina.evaluate(() => document.body.innerText));
      if (telas) await pagina.screenshot({ path: path.join(telas, 'falha.png') });
    }
    throw e;
  } finally {
    await navegador.close();
  }
}
