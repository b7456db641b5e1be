'use strict';
// The waiter's order pad: tables, one table's items, adding items and sending the order once.

const $ = (id) => document.getElementById(id);
const dinheiro = new Intl.NumberFormat('pt-BR', { style: 'currency', currency: 'BRL' });
const numero = new Intl.NumberFormat('pt-BR', { maximumFractionDigits: 3 });

const estado = {
  csrf: '',
  usuario: '',
  tela: 'login',
  mesa: null,        // {id, numero, conta}
  pedido: [],        // not sent yet: [{produto, descricao, preco, quant?, gramas?}] or {composto: [...]}
  pendente: null,    // sent without an answer: {chave, corpo, linhas}, sent again exactly as it was
  composto: null,    // the composite sale being made: [{...}]
  modoComposto: false,
  atualizacao: 0,
};

function novaChave() {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// --- the waiting order, kept in the phone's storage until it is sent or the waiter discards it:
// a reload, a tab the browser discarded, a session that ended or "Sair" do not lose it.

const kGuardado = 'cm_pedido';

function temPedido() {
  return estado.pedido.length > 0 || estado.pendente !== null;
}

function guardaPedido() {
  try {
    if (estado.mesa && temPedido()) {
      localStorage.setItem(kGuardado, JSON.stringify(
        { mesa: estado.mesa, pedido: estado.pedido, pendente: estado.pendente }));
    } else {
      localStorage.removeItem(kGuardado);
    }
  } catch (e) {
    mostraMensagem('Este aparelho não guardou o pedido: não recarregue a página antes de enviá-lo.', 'ruim');
  }
}

function pedidoGuardado() {
  try {
    const g = JSON.parse(localStorage.getItem(kGuardado));
    if (g && g.mesa && Number.isInteger(g.mesa.id) && Array.isArray(g.pedido) &&
        (g.pendente === null || (g.pendente && typeof g.pendente.chave === 'string' &&
                                 g.pendente.corpo && Array.isArray(g.pendente.linhas)))) {
      return g;
    }
  } catch (e) { /* unreadable: nothing kept */ }
  return null;
}

// Asks before dropping an order that was not sent, or whose sending got no answer; answers
// whether the waiter let it go.
function descartaPedido() {
  if (!temPedido()) return true;
  const pergunta = estado.pendente
    ? 'O pedido enviado sem resposta pode já estar na mesa ' + estado.mesa.numero +
      '. Descartar o pedido ainda não confirmado?'
    : 'Descartar o pedido ainda não enviado?';
  if (!confirm(pergunta)) return false;
  estado.pedido = [];
  estado.pendente = null;
  estado.composto = null;
  guardaPedido();
  return true;
}

function mostraMensagem(texto, tipo) {
  const m = $('mensagem');
  m.textContent = texto;
  m.className = tipo || '';
  m.hidden = false;
  clearTimeout(mostraMensagem.tempo);
  mostraMensagem.tempo = setTimeout(() => { m.hidden = true; }, tipo === 'ruim' ? 6000 : 3000);
}

class ErroApi extends Error {
  constructor(status, corpo) {
    super((corpo && corpo.mensagem) || 'Falha na comunicação.');
    this.status = status;
    this.codigo = (corpo && corpo.erro) || '';
  }
}

async function api(caminho, opcoes = {}) {
  const init = { method: opcoes.metodo || 'GET', headers: {}, credentials: 'same-origin' };
  if (opcoes.corpo !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(opcoes.corpo);
  }
  if (init.method !== 'GET') init.headers['X-CSRF-Token'] = estado.csrf;
  const resposta = await fetch(caminho, init);
  let corpo = null;
  try { corpo = await resposta.json(); } catch (e) { corpo = null; }
  if (!resposta.ok) {
    if (resposta.status === 401 && caminho !== '/api/login') vaiPara('login');
    throw new ErroApi(resposta.status, corpo);
  }
  return corpo;
}

// --- screens

function vaiPara(tela) {
  estado.tela = tela;
  for (const s of document.querySelectorAll('.tela')) s.hidden = s.id !== 'tela-' + tela;
  $('voltar').hidden = tela === 'login' || tela === 'mesas';
  $('sair').hidden = tela === 'login';
  const titulos = {
    login: 'Comanda eletrônica',
    mesas: 'Mesas',
    mesa: estado.mesa ? 'Mesa ' + estado.mesa.numero : 'Mesa',
    adicionar: estado.mesa ? 'Adicionar - Mesa ' + estado.mesa.numero : 'Adicionar',
    revisao: estado.mesa ? 'Pedido - Mesa ' + estado.mesa.numero : 'Pedido',
  };
  $('titulo').textContent = titulos[tela];
  mostraPendente();
  atualizaRodape();
  clearInterval(estado.atualizacao);
  if (tela === 'mesas') {
    carregaMesas();
    estado.atualizacao = setInterval(carregaMesas, 5000);
  } else if (tela === 'mesa') {
    carregaMesa();
    estado.atualizacao = setInterval(carregaMesa, 5000);
  }
}

function contaLinhas(linhas) {
  return linhas.reduce((n, l) => n + (l.composto ? l.composto.length : 1), 0);
}

function linhasPedido() {
  return contaLinhas(estado.pedido);
}

function atualizaRodape() {
  const t = estado.tela;
  $('abrir-adicionar').hidden = t !== 'mesa';
  $('concluir-composto').hidden = !(t === 'adicionar' && estado.composto && estado.composto.length);
  $('ver-pedido').hidden = !((t === 'adicionar' || t === 'mesa') && temPedido());
  $('qtd-pedido').textContent =
    linhasPedido() + (estado.pendente ? contaLinhas(estado.pendente.linhas) : 0);
  $('enviar').hidden = !(t === 'revisao' && temPedido());
}

// The order sent without an answer, on the table's screens: it may be on the table already, and
// "Enviar" sends it again under its key, which the service writes once.
function mostraPendente() {
  const p = estado.pendente;
  const caixa = $('pendente');
  caixa.hidden = !(p && ['mesa', 'adicionar', 'revisao'].includes(estado.tela));
  if (caixa.hidden) return;
  $('pendente-linhas').replaceChildren(...linhasDaLista(p.linhas, null));
}

function voltar() {
  const anterior = { mesa: 'mesas', adicionar: 'mesa', revisao: 'adicionar' };
  if (estado.tela === 'mesa' && !descartaPedido()) return;
  vaiPara(anterior[estado.tela] || 'mesas');
}

// After the login, or with the session still open: back to the order that was waiting, if any.
function comeca() {
  const g = pedidoGuardado();
  if (!g) {
    vaiPara('mesas');
    return;
  }
  estado.mesa = g.mesa;
  estado.pedido = g.pedido;
  estado.pendente = g.pendente;
  vaiPara('mesa');
  mostraMensagem('Pedido da mesa ' + g.mesa.numero + ' ainda não enviado.', 'ruim');
}

// --- login

async function entra(evento) {
  evento.preventDefault();
  try {
    const r = await api('/api/login', {
      metodo: 'POST',
      corpo: { usuario: $('usuario').value.trim().toUpperCase(), senha: $('senha').value },
    });
    $('senha').value = '';
    estado.csrf = r.csrf;
    estado.usuario = r.usuario;
    comeca();
  } catch (e) {
    mostraMensagem(e.message, 'ruim');
  }
}

// The waiting order stays in the phone's storage and comes back at the next login.
async function sai() {
  try { await api('/api/logout', { metodo: 'POST', corpo: {} }); } catch (e) { /* ended anyway */ }
  estado.csrf = '';
  estado.pedido = [];
  estado.pendente = null;
  estado.mesa = null;
  vaiPara('login');
}

// --- tables

async function carregaMesas() {
  try {
    const r = await api('/api/mesas');
    if (estado.tela !== 'mesas') return;
    $('total-aberto').textContent = dinheiro.format(r.total);
    const lista = $('lista-mesas');
    lista.replaceChildren(...r.mesas.map((m) => {
      const b = document.createElement('button');
      b.className = 'mesa ' + (m.conta ? 'aberta' : 'livre');
      const n = document.createElement('span');
      n.className = 'numero';
      n.textContent = m.numero;
      const e = document.createElement('span');
      e.className = 'estado';
      e.textContent = m.conta ? dinheiro.format(m.total) + (m.hora ? ' · ' + m.hora : '') : 'LIVRE';
      b.append(n, e);
      b.addEventListener('click', () => {
        if (!(estado.mesa && estado.mesa.id === m.id) && !descartaPedido()) return;
        estado.mesa = { id: m.id, numero: m.numero, conta: m.conta };
        vaiPara('mesa');
      });
      return b;
    }));
  } catch (e) {
    if (e.status !== 401) mostraMensagem(e.message, 'ruim');
  }
}

function itemDaLista(descricao, valor, classe) {
  const li = document.createElement('li');
  if (classe) li.className = classe;
  const d = document.createElement('span');
  d.className = 'desc';
  d.textContent = descricao;
  const v = document.createElement('span');
  v.className = 'valor';
  v.textContent = valor;
  li.append(d, v);
  return li;
}

async function carregaMesa() {
  try {
    const r = await api('/api/mesas/' + estado.mesa.id);
    if (estado.tela !== 'mesa') return;
    // The next order goes to the account as it is now; one waiting for an answer keeps its own.
    estado.mesa.conta = r.conta;
    guardaPedido();
    $('mesa-situacao').textContent = r.conta ? 'Mesa aberta' : 'Mesa livre: os primeiros itens abrem a mesa.';
    $('itens-mesa').replaceChildren(...r.itens.map((i) => itemDaLista(
      textoItem({ descricao: i.descricao, quant: i.quant, granel: i.granel, adicional: i.adicional }),
      dinheiro.format(i.total),
      [i.adicional ? 'grupo' : '', i.cancelado ? 'cancelado' : ''].join(' ').trim())));
    $('mesa-total').textContent = dinheiro.format(r.total);
  } catch (e) {
    if (e.status !== 401) mostraMensagem(e.message, 'ruim');
  }
}

// --- adding items

function defineModo(composto) {
  estado.modoComposto = composto;
  estado.composto = composto ? [] : null;
  $('modo-item').classList.toggle('ativa', !composto);
  $('modo-composto').classList.toggle('ativa', composto);
  avisoComposto();
  busca();
}

function avisoComposto() {
  const aviso = $('composto-aviso');
  aviso.hidden = !estado.modoComposto;
  if (!estado.modoComposto) return;
  const partes = estado.composto || [];
  aviso.textContent = partes.length
    ? 'Prato: ' + partes.map((p) => p.descricao).join(' + ')
    : 'Escolha o prato e depois os acompanhamentos.';
  atualizaRodape();
}

let buscaPendente = 0;
async function busca(evento) {
  if (evento) evento.preventDefault();
  const texto = $('busca').value.trim();
  const tipo = $('tipo-busca').value;
  if (tipo === 'codigo' && texto && !/^\d+$/.test(texto)) {
    $('produtos').replaceChildren();
    return;
  }
  const minha = ++buscaPendente;
  const q = new URLSearchParams({ texto, tipo, composto: estado.modoComposto ? '1' : '0' });
  try {
    const r = await api('/api/produtos?' + q.toString());
    if (minha !== buscaPendente) return;
    $('produtos').replaceChildren(...r.produtos.map((p) => {
      const li = itemDaLista(p.id + ' · ' + p.descricao,
        dinheiro.format(p.preco) + (p.granel ? '/kg' : ''));
      li.addEventListener('click', () => escolheProduto(p));
      return li;
    }));
  } catch (e) {
    if (e.status !== 401) mostraMensagem(e.message, 'ruim');
  }
}

// Asks the quantity (units, or grams for a product sold by weight); a composite sale takes one
// unit of each product sold by the unit.
function escolheProduto(p) {
  if (estado.modoComposto && !p.granel) {
    estado.composto.push({ produto: p.id, descricao: p.descricao, preco: p.preco });
    avisoComposto();
    return;
  }
  const dlg = $('dlg-quant');
  $('quant-titulo').textContent = p.descricao;
  $('quant-preco').textContent = dinheiro.format(p.preco) + (p.granel ? ' o quilo' : ' cada');
  $('quant-unidades').hidden = p.granel;
  $('quant-gramas').hidden = !p.granel;
  $('quant').value = '1';
  $('gramas').value = '';
  $('quant-erro').textContent = '';
  dlg.produto = p;
  dlg.returnValue = '';
  dlg.showModal();
  (p.granel ? $('gramas') : $('quant')).focus();
}

function confirmaQuantidade(evento) {
  const dlg = $('dlg-quant');
  if (evento.submitter && evento.submitter.value !== 'ok') return;
  const p = dlg.produto;
  const linha = { produto: p.id, descricao: p.descricao, preco: p.preco };
  if (p.granel) {
    const g = Number($('gramas').value);
    if (!Number.isInteger(g) || g < 1 || g > 99999) {
      evento.preventDefault();
      $('quant-erro').textContent = 'Digite o peso em gramas, de 1 a 99999.';
      return;
    }
    linha.gramas = g;
  } else {
    const q = Number(String($('quant').value).replace(',', '.'));
    if (!(q > 0 && q <= 9999) || Math.abs(q * 1000 - Math.round(q * 1000)) > 1e-6) {
      evento.preventDefault();
      $('quant-erro').textContent = 'Digite uma quantidade de 0,001 a 9999.';
      return;
    }
    linha.quant = q;
  }
  if (estado.modoComposto) {
    estado.composto.push(linha);
    avisoComposto();
  } else {
    incluiNoPedido(linha);
  }
}

function incluiNoPedido(linha) {
  if (linhasPedido() + (linha.composto ? linha.composto.length : 1) > 50) {
    mostraMensagem('Um pedido leva no máximo 50 linhas: envie este e comece outro.', 'ruim');
    return;
  }
  estado.pedido.push(linha);
  guardaPedido();
  mostraMensagem('Incluído: ' + (linha.composto ? 'prato composto' : linha.descricao), 'bom');
  atualizaRodape();
}

function concluiComposto() {
  if (!estado.composto || !estado.composto.length) return;
  incluiNoPedido({ composto: estado.composto });
  estado.composto = [];
  avisoComposto();
}

function passo(evento) {
  const b = evento.target.closest('[data-passo]');
  if (!b) return;
  const q = Math.max(1, Math.round(Number($('quant').value) || 0) + Number(b.dataset.passo));
  $('quant').value = String(Math.min(q, 9999));
}

// --- review and sending

function valorLinha(l) {
  return l.preco * (l.gramas ? l.gramas / 1000 : (l.quant || 1));
}

// An item as the kitchen's ticket shows it: a weighed one in grams, an addition of a composite
// sale marked under its plate. {descricao, quant | gramas, granel?, adicional?}
function textoItem(i) {
  const gramas = i.gramas || (i.granel ? Math.round(i.quant * 1000) : 0);
  if (i.adicional) {
    const quant = gramas ? gramas + ' g ' : (i.quant || 1) === 1 ? '' : numero.format(i.quant) + ' × ';
    return '+ ' + quant + i.descricao;
  }
  return (gramas ? gramas + ' g' : numero.format(i.quant || 1) + ' ×') + ' ' + i.descricao;
}

// The lines of an order, additions under their plate; with aoRemover, each sale has a button
// that takes it out of the order.
function linhasDaLista(pedido, aoRemover) {
  const linhas = [];
  pedido.forEach((l, indice) => {
    const partes = l.composto || [l];
    partes.forEach((p, i) => {
      const adicional = Boolean(l.composto) && i > 0;
      const li = itemDaLista(textoItem({ ...p, adicional }), dinheiro.format(valorLinha(p)),
        adicional ? 'grupo' : '');
      if (i === 0 && aoRemover) {
        const r = document.createElement('button');
        r.className = 'remover';
        r.textContent = '✕';
        r.setAttribute('aria-label', 'Remover');
        r.addEventListener('click', () => aoRemover(indice));
        li.append(r);
      }
      linhas.push(li);
    });
  });
  return linhas;
}

function mostraRevisao() {
  $('revisao').replaceChildren(...linhasDaLista(estado.pedido, (indice) => {
    estado.pedido.splice(indice, 1);
    guardaPedido();
    mostraRevisao();
  }));
  const total = estado.pedido.flatMap((l) => l.composto || [l])
    .reduce((soma, p) => soma + Math.round(valorLinha(p) * 100) / 100, 0);
  $('revisao-total').textContent = dinheiro.format(total);
  atualizaRodape();
}

function corpoPedido(chave) {
  const semTexto = (l) => {
    const s = { produto: l.produto };
    if (l.gramas) s.gramas = l.gramas; else if (l.quant !== undefined) s.quant = l.quant;
    return s;
  };
  return {
    chave,
    mesa: estado.mesa.id,
    conta: estado.mesa.conta,
    itens: estado.pedido.map((l) => (l.composto
      ? { composto: l.composto.map((p) => ({ produto: p.produto, ...(p.gramas ? { gramas: p.gramas } : {}) })) }
      : semTexto(l))),
  };
}

// Sends the waiting order with its key, again with the same key while the network fails: the
// service writes it once whatever how many sendings reach it. Answers whether it was written.
// An answer that is no refusal leaves it waiting, as it was, for the next "Enviar".
async function enviaPendente() {
  const p = estado.pendente;
  try {
    let r;
    for (let tentativa = 1; ; ++tentativa) {
      try {
        r = await api('/api/enviar', { metodo: 'POST', corpo: p.corpo });
        break;
      } catch (e) {
        const rede = !(e instanceof ErroApi) || e.status >= 500 && e.codigo !== 'mesa_em_uso';
        if (!rede || tentativa >= 4) throw e;
        await new Promise((ok) => setTimeout(ok, 500 * tentativa));
      }
    }
    estado.pendente = null;
    estado.mesa.conta = r.conta;
    guardaPedido();
    mostraMensagem(r.repetido
      ? 'O pedido já estava na mesa ' + estado.mesa.numero + ': não foi lançado de novo.'
      : 'Pedido enviado para a mesa ' + estado.mesa.numero + '.', 'bom');
    return true;
  } catch (e) {
    // Refused: the service wrote none of it, and its items go back to the order being made.
    const recusado = e instanceof ErroApi && e.status >= 400 && e.status < 500 &&
      ![401, 403, 429].includes(e.status);
    if (recusado) {
      estado.pendente = null;
      estado.pedido = p.linhas.concat(estado.pedido);
      guardaPedido();
    }
    mostraMensagem(e instanceof ErroApi ? e.message
      : 'Sem comunicação. O pedido pode já estar na mesa: toque em Enviar de novo, ele não será lançado duas vezes.',
    'ruim');
    if (e.codigo === 'mesa_aberta' || e.codigo === 'mesa_fechada') vaiPara('mesa');
    mostraPendente();
    if (estado.tela === 'revisao') mostraRevisao(); else atualizaRodape();
    return false;
  }
}

// The order being made is frozen with a key of its own before it leaves: what the waiter adds
// while it waits for an answer forms the next order.
function congelaPedido() {
  const chave = novaChave();
  estado.pendente = { chave, corpo: corpoPedido(chave), linhas: estado.pedido };
  estado.pedido = [];
  guardaPedido();
}

// "Enviar": first the order that got no answer, then the one made since.
async function envia() {
  const botao = $('enviar');
  if (botao.disabled || !temPedido()) return;
  botao.disabled = true;
  try {
    if (estado.pendente && !await enviaPendente()) return;
    if (estado.pedido.length) {
      congelaPedido();
      if (!await enviaPendente()) return;
    }
    vaiPara('mesa');
  } finally {
    botao.disabled = false;
  }
}

// --- start

function liga() {
  $('form-login').addEventListener('submit', entra);
  $('sair').addEventListener('click', sai);
  $('voltar').addEventListener('click', voltar);
  $('abrir-adicionar').addEventListener('click', () => {
    vaiPara('adicionar');
    defineModo(false);
    $('busca').value = '';
  });
  $('modo-item').addEventListener('click', () => defineModo(false));
  $('modo-composto').addEventListener('click', () => defineModo(true));
  $('form-busca').addEventListener('submit', busca);
  $('busca').addEventListener('input', () => { clearTimeout(liga.espera); liga.espera = setTimeout(busca, 300); });
  $('tipo-busca').addEventListener('change', () => busca());
  $('form-quant').addEventListener('submit', confirmaQuantidade);
  $('quant-unidades').addEventListener('click', passo);
  $('concluir-composto').addEventListener('click', concluiComposto);
  $('ver-pedido').addEventListener('click', () => { vaiPara('revisao'); mostraRevisao(); });
  $('enviar').addEventListener('click', envia);
  api('/api/sessao').then((r) => {
    estado.csrf = r.csrf;
    estado.usuario = r.usuario;
    comeca();
  }).catch(() => vaiPara('login'));
}

document.addEventListener('DOMContentLoaded', liga);
