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
  pedido: [],        // [{produto, descricao, preco, quant?, gramas?}] or {composto: [...]}
  chave: '',         // made on the phone for the order as it stands
  composto: null,    // the composite sale being made: [{...}]
  modoComposto: false,
  atualizacao: 0,
};

function novaChave() {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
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

function linhasPedido() {
  return estado.pedido.reduce((n, l) => n + (l.composto ? l.composto.length : 1), 0);
}

function atualizaRodape() {
  const t = estado.tela;
  $('abrir-adicionar').hidden = t !== 'mesa';
  $('concluir-composto').hidden = !(t === 'adicionar' && estado.composto && estado.composto.length);
  $('ver-pedido').hidden = !((t === 'adicionar' || t === 'mesa') && estado.pedido.length);
  $('qtd-pedido').textContent = linhasPedido();
  $('enviar').hidden = !(t === 'revisao' && estado.pedido.length);
}

function voltar() {
  const anterior = { mesa: 'mesas', adicionar: 'mesa', revisao: 'adicionar' };
  if (estado.tela === 'mesa' && estado.pedido.length &&
      !confirm('Descartar o pedido ainda não enviado?')) return;
  if (estado.tela === 'mesa') { estado.pedido = []; estado.composto = null; }
  vaiPara(anterior[estado.tela] || 'mesas');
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
    vaiPara('mesas');
  } catch (e) {
    mostraMensagem(e.message, 'ruim');
  }
}

async function sai() {
  try { await api('/api/logout', { metodo: 'POST', corpo: {} }); } catch (e) { /* ended anyway */ }
  estado.csrf = '';
  estado.pedido = [];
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
        estado.mesa = { id: m.id, numero: m.numero, conta: m.conta };
        estado.pedido = [];
        estado.chave = '';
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
    if (r.conta !== estado.mesa.conta && estado.pedido.length) estado.chave = '';
    estado.mesa.conta = r.conta;
    $('mesa-situacao').textContent = r.conta ? 'Mesa aberta' : 'Mesa livre: os primeiros itens abrem a mesa.';
    $('itens-mesa').replaceChildren(...r.itens.map((i) => itemDaLista(
      numero.format(i.quant) + ' × ' + i.descricao, dinheiro.format(i.total),
      i.cancelado ? 'cancelado' : '')));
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
  estado.chave = '';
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

function textoLinha(l) {
  return (l.gramas ? l.gramas + ' g' : numero.format(l.quant || 1) + ' ×') + ' ' + l.descricao;
}

function mostraRevisao() {
  const ul = $('revisao');
  const linhas = [];
  let total = 0;
  estado.pedido.forEach((l, indice) => {
    const partes = l.composto || [l];
    partes.forEach((p, i) => {
      const valor = valorLinha(p);
      total += Math.round(valor * 100) / 100;
      const li = itemDaLista(textoLinha(p), dinheiro.format(valor), l.composto && i > 0 ? 'grupo' : '');
      if (i === 0) {
        const r = document.createElement('button');
        r.className = 'remover';
        r.textContent = '✕';
        r.setAttribute('aria-label', 'Remover');
        r.addEventListener('click', () => {
          estado.pedido.splice(indice, 1);
          estado.chave = '';
          mostraRevisao();
        });
        li.append(r);
      }
      linhas.push(li);
    });
  });
  ul.replaceChildren(...linhas);
  $('revisao-total').textContent = dinheiro.format(total);
  atualizaRodape();
}

function corpoPedido() {
  const semTexto = (l) => {
    const s = { produto: l.produto };
    if (l.gramas) s.gramas = l.gramas; else if (l.quant !== undefined) s.quant = l.quant;
    return s;
  };
  return {
    chave: estado.chave,
    mesa: estado.mesa.id,
    conta: estado.mesa.conta,
    itens: estado.pedido.map((l) => (l.composto
      ? { composto: l.composto.map((p) => ({ produto: p.produto, ...(p.gramas ? { gramas: p.gramas } : {}) })) }
      : semTexto(l))),
  };
}

// Sends the order with its key, again with the same key while the network fails: the service
// writes it once whatever how many sendings reach it.
async function envia() {
  const botao = $('enviar');
  if (botao.disabled || !estado.pedido.length) return;
  botao.disabled = true;
  if (!estado.chave) estado.chave = novaChave();
  const corpo = corpoPedido();
  try {
    for (let tentativa = 1; ; ++tentativa) {
      try {
        await api('/api/enviar', { metodo: 'POST', corpo });
        break;
      } catch (e) {
        const rede = !(e instanceof ErroApi) || e.status >= 500 && e.codigo !== 'mesa_em_uso';
        if (!rede || tentativa >= 4) throw e;
        await new Promise((ok) => setTimeout(ok, 500 * tentativa));
      }
    }
    estado.pedido = [];
    estado.chave = '';
    mostraMensagem('Pedido enviado para a mesa ' + estado.mesa.numero + '.', 'bom');
    vaiPara('mesa');
  } catch (e) {
    mostraMensagem(e instanceof ErroApi ? e.message : 'Sem comunicação. Tente enviar de novo.', 'ruim');
    if (e.codigo === 'mesa_aberta' || e.codigo === 'mesa_fechada') {
      estado.chave = '';
      vaiPara('mesa');
    }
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
    vaiPara('mesas');
  }).catch(() => vaiPara('login'));
}

document.addEventListener('DOMContentLoaded', liga);
