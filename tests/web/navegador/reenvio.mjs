// Orders that get no answer and orders left waiting, in Debian's chromium: the phone talks to the
// service through a proxy of this script's own on 127.0.0.1 that, while told to, passes an order
// on to the service and drops the service's answer, so the order is written and the phone cannot
// know it. Then the page is reloaded, the tab thrown away, the session ended and "Sair" tapped.
// The test that runs this reads what reached the tables.
// Usage: node reenvio.mjs URL CHROMIUM [SCREENSHOTS_FOLDER]
import http from 'node:http';
import { abreGarcom, falha, roda } from './garcom.mjs';

const [servico, chromium, telas] = process.argv.slice(2);

// Every request goes on to the service as it came; while cortaEnvios is set, the service's answer
// to an order is read whole and the phone's connection closed without it.
let cortaEnvios = false;
let envios = 0;
const proxy = http.createServer((pedido, resposta) => {
  const cortar = cortaEnvios && pedido.url === '/api/enviar';
  const adiante = http.request(servico + pedido.url,
    { method: pedido.method, headers: pedido.headers }, (doServico) => {
      if (cortar) {
        doServico.resume();
        doServico.on('end', () => { ++envios; pedido.socket.destroy(); });
        return;
      }
      resposta.writeHead(doServico.statusCode, doServico.headers);
      doServico.pipe(resposta);
    });
  adiante.on('error', () => pedido.socket.destroy());
  pedido.pipe(adiante);
});
await new Promise((ok) => proxy.listen(0, '127.0.0.1', ok));
const url = 'http://127.0.0.1:' + proxy.address().port;

try {
  await roda(chromium, telas, async (navegador) => {
    let g = await abreGarcom(navegador, url, telas);
    const texto = async (seletor) => g.pagina.$eval(seletor, (e) => e.innerText);
    const mostraPendente = async (linha) => {
      await g.pagina.waitForSelector('#pendente:not([hidden])');
      const lista = await texto('#pendente-linhas');
      if (!lista.includes(linha)) falha('o pedido sem resposta mostra ' + JSON.stringify(lista));
    };
    const enviaSemResposta = async () => {
      cortaEnvios = true;
      envios = 0;
      await g.pagina.click('#enviar');
      await g.mensagem('Sem comunicação');
      cortaEnvios = false;
      if (envios === 0) falha('nenhum envio chegou ao serviço');
    };
    const esperaConfirmacao = async () => {
      await g.pagina.waitForFunction(() => /Pedido enviado|já estava na mesa/
        .test(document.querySelector('#mensagem').textContent), { timeout: 15000 });
      await g.tela('mesa');
    };

    await g.pagina.goto(url, { waitUntil: 'networkidle0' });
    await g.entra();

    // A free table's first order is written and its answer lost; back on the table, which the
    // order opened meanwhile, one more item: the first order is shown as possibly on the table,
    // and "Enviar" confirms it and sends the new item as an order of its own.
    await g.abreMesa('12');
    await g.adiciona('cerveja', 'CERVEJA', () => g.unidades(2));
    await g.revisa();
    await enviaSemResposta();
    await mostraPendente('2 × CERVEJA LATA');
    await g.pagina.click('#voltar');
    await g.pagina.click('#voltar');
    await g.tela('mesa');
    await g.esperaItensMesa(1);
    await mostraPendente('2 × CERVEJA LATA');
    await g.adiciona('picanha', 'PICANHA', () => g.gramas(350));
    await g.revisa();
    await mostraPendente('2 × CERVEJA LATA');
    await g.foto('pendente');
    if (!(await texto('#revisao')).includes('350 g PICANHA')) falha('a picanha não está no pedido novo');
    await g.pagina.click('#enviar');
    await esperaConfirmacao();
    await g.esperaItensMesa(2);
    if (!(await g.pagina.$eval('#pendente', (e) => e.hidden))) falha('o pedido confirmado segue pendente');

    // Another free table: the answer is lost, then the page reloaded: the order and its key come
    // back from the phone's storage and are sent once.
    await g.pagina.click('#voltar');
    await g.abreMesa('13');
    await g.adiciona('cerveja', 'CERVEJA', () => g.unidades(3));
    await g.revisa();
    await enviaSemResposta();
    await g.pagina.reload({ waitUntil: 'networkidle0' });
    await g.tela('mesa');
    await mostraPendente('3 × CERVEJA LATA');
    await g.revisa();
    await g.pagina.click('#enviar');
    await esperaConfirmacao();
    await g.esperaItensMesa(1);

    // An order not sent yet survives a reload, a tab the browser threw away, the end of the
    // session and "Sair"; discarding it is asked first.
    await g.adiciona('picanha', 'PICANHA', () => g.gramas(100));
    await g.pagina.reload({ waitUntil: 'networkidle0' });
    await g.tela('mesa');
    await g.pagina.close();
    g = await abreGarcom(navegador, url, telas);
    await g.pagina.goto(url, { waitUntil: 'networkidle0' });
    await g.tela('mesa');
    await g.pagina.deleteCookie({ name: 'cm_sessao', url });
    await g.pagina.reload({ waitUntil: 'networkidle0' });
    await g.entra();
    await g.tela('mesa');
    await g.pagina.click('#sair');
    await g.entra();
    await g.tela('mesa');
    const revisar = await texto('#ver-pedido');
    if (!revisar.includes('(1)')) falha('o pedido guardado mostra ' + revisar);
    g.responde = false;
    await g.pagina.click('#voltar');
    if (g.dialogos.length !== 1) falha('o descarte não foi perguntado: ' + JSON.stringify(g.dialogos));
    await g.tela('mesa');
    await g.revisa();
    if (!(await texto('#revisao')).includes('100 g PICANHA')) falha('o pedido guardado se perdeu');
    await g.pagina.click('#enviar');
    await esperaConfirmacao();
    await g.esperaItensMesa(2);

    // What the waiter discards is gone, also after a reload.
    await g.adiciona('cerveja', 'CERVEJA', () => g.unidades(5));
    g.responde = true;
    await g.pagina.click('#voltar');
    await g.tela('mesa');
    await g.pagina.click('#voltar');
    await g.tela('mesas');
    await g.pagina.reload({ waitUntil: 'networkidle0' });
    await g.tela('mesas');
    g.confere();
  });
} finally {
  proxy.close();
  proxy.closeAllConnections();
}
