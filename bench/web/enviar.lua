-- 30 phones, each sending an order every 2 seconds: one bottle on a table chosen at random among
-- the open ones, each order with a key of its own. CM_COOKIE, CM_CSRF and CM_CONTAS (table:account
-- pairs) come from bench_web.
local contas = {}
for mesa, conta in string.gmatch(os.getenv("CM_CONTAS"), "(%d+):(%d+)") do
  contas[#contas + 1] = {mesa, conta}
end
local produto = os.getenv("CM_PRODUTO")
local contador = 0

-- Each wrk thread numbers its keys apart from the others'.
local fios = 0
function setup(thread)
  fios = fios + 1
  thread:set("fio", fios)
end

function init(args)
  math.randomseed(os.time() * 100 + fio)
end

function request()
  contador = contador + 1
  local c = contas[math.random(#contas)]
  local corpo = string.format(
    '{"chave":"bench-%s-%08d","mesa":%s,"conta":%s,"itens":[{"produto":%s,"quant":1}]}',
    tostring(fio), contador, c[1], c[2], produto)
  return wrk.format("POST", "/api/enviar", {
    ["Content-Type"] = "application/json",
    ["Cookie"] = os.getenv("CM_COOKIE"),
    ["X-CSRF-Token"] = os.getenv("CM_CSRF"),
  }, corpo)
end

function delay()
  return 2000
end

local falhas = 0
function response(status, headers, body)
  if status ~= 200 then
    falhas = falhas + 1
    if falhas < 5 then io.stderr:write(status .. " " .. body .. "\n") end
  end
end

function done(summary, latency, requests)
  io.write(string.format("ENVIAR pedidos=%d erros=%d mediana_ms=%.1f p95_ms=%.1f p99_ms=%.1f max_ms=%.1f\n",
    summary.requests, summary.errors.status + summary.errors.connect + summary.errors.read +
    summary.errors.write + summary.errors.timeout,
    latency:percentile(50) / 1000, latency:percentile(95) / 1000,
    latency:percentile(99) / 1000, latency.max / 1000))
end
