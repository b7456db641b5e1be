#!/usr/bin/env python3
"""The summary table at the top of docs/performance.md, from the benchmarks' JSON output.

    python3 scripts/tabela_desempenho.py --rodar   # builds and runs the benchmarks, then the table
    python3 scripts/tabela_desempenho.py           # the table again from the JSON files kept

The benchmarks write build/bench/<name>.json (Google Benchmark, --benchmark_format=json, medians
of the repetitions). A benchmark that is missing leaves its figures as "—".
"""
import argparse
import json
import pathlib
import subprocess
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent
BUILD = RAIZ / "build"
DOC = RAIZ / "docs" / "performance.md"
INICIO = "<!-- tabela_desempenho: inicio -->"
FIM = "<!-- tabela_desempenho: fim -->"
BENCHES = ["bench_mesas", "bench_registro", "bench_produtos"]
REPETICOES = 5

# action, layer benchmark on the embedded engine, the same through the server, bare client
# (embedded), goals: (figure, limit in ms or KB) with figure one of "embarcado", "servidor",
# "kb_linha", and the goal's text.
MESAS = "BM_AtualizaMesas/contas:{}/servidor:{}"
BARE_MESAS = "BM_Bare_AtualizaMesas/contas:{}/servidor:{}"
ACOES = [
    ("Atualiza Mesas, 42 accounts", MESAS.format(42, 0), MESAS.format(42, 1),
     BARE_MESAS.format(42, 0), [("comandos", 5), ("embarcado", 1.5), ("servidor", 3)]),
    ("Atualiza Mesas, 500 accounts", MESAS.format(500, 0), None, BARE_MESAS.format(500, 0),
     [("comandos", 5)]),
    ("Atualiza Mesas, 2,000 accounts", MESAS.format(2000, 0), None, BARE_MESAS.format(2000, 0),
     [("comandos", 5)]),
    ("Atualiza Mesas, 5,000 accounts", MESAS.format(5000, 0), None, BARE_MESAS.format(5000, 0),
     [("comandos", 5), ("embarcado", 50)]),
    ("Select a table (button)", "BM_SelecionaMesa/contas:42/servidor:0",
     "BM_SelecionaMesa/contas:42/servidor:1", "BM_Bare_SelecionaMesa/contas:42/servidor:0",
     [("servidor", 1)]),
    ("Register one item", "BM_RegistraUmItem/servidor:0", "BM_RegistraUmItem/servidor:1", None,
     [("servidor", 2)]),
    ("Open a table with five items", "BM_AbreMesaCincoCompostos/servidor:0",
     "BM_AbreMesaCincoCompostos/servidor:1", None, []),
    ("Transfer one item", "BM_TransfereItem/servidor:0", "BM_TransfereItem/servidor:1", None, []),
    ("Cancel one item", "BM_CancelaItem/servidor:0", "BM_CancelaItem/servidor:1", None, []),
    ("Catalogue: first screen", "BM_Consulta/primeira_lista", None,
     "BM_Bare_Consulta/primeira_lista_100_linhas", [("embarcado", 2)]),
    ("Catalogue: description search", "BM_Consulta/descricao_cerveja", None, None,
     [("embarcado", 100)]),
    ("Catalogue: all 98,000 rows in memory", "BM_Consulta/primeira_lista_ate_o_fim", None,
     "BM_Bare_Consulta/primeira_lista", [("kb_linha", 0.5)]),
]
TEXTO_META = {"comandos": "≤ {:g} statements", "embarcado": "≤ {:g} ms embedded",
              "servidor": "≤ {:g} ms server", "kb_linha": "≤ {:g} KB a row"}


def roda():
    subprocess.run(["cmake", "--build", str(BUILD), "--target", *BENCHES, "-j2"], check=True)
    for nome in BENCHES:
        saida = BUILD / "bench" / f"{nome}.json"
        subprocess.run([str(BUILD / "bench" / nome), f"--benchmark_repetitions={REPETICOES}",
                        "--benchmark_report_aggregates_only=true",
                        f"--benchmark_out={saida}", "--benchmark_out_format=json"],
                       check=True, env={"QT_QPA_PLATFORM": "offscreen",
                                        **dict(__import__("os").environ)})


def medianas():
    """run_name -> the median aggregate (or the only run, without repetitions)."""
    corridas = {}
    for nome in BENCHES:
        arquivo = BUILD / "bench" / f"{nome}.json"
        if not arquivo.exists():
            continue
        for b in json.loads(arquivo.read_text())["benchmarks"]:
            if b.get("error_occurred"):
                continue
            # UseRealTime adds "/real_time" to the name.
            nome_corrida = b.get("run_name", b["name"]).removesuffix("/real_time")
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    corridas[nome_corrida] = b
            else:
                corridas.setdefault(nome_corrida, b)
    return corridas


def ms(b):
    fator = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * fator


def formata_ms(v):
    if v is None:
        return "—"
    return f"{v:.2f} ms" if v < 10 else f"{v:.0f} ms"


def cpu_ms(b):
    fator = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["cpu_time"] * fator


def tempo(b):
    """Wall time, and the calling thread's CPU time (the embedded engine works in it)."""
    if b is None:
        return "—"
    return f"{formata_ms(ms(b))} (CPU {formata_ms(cpu_ms(b))})"


def kb_por_linha(b):
    # Only a read of the whole catalogue says what a row costs: the base memory swamps 100 rows.
    if b is None or "VmRSS_MB" not in b or b.get("linhas", 0) < 10000:
        return None
    return (b["VmRSS_MB"] - b.get("VmRSS_base_MB", 0)) * 1024 / b["linhas"]


def linha(acao, corridas):
    titulo, emb, serv, bare, metas = acao
    b_emb, b_serv, b_bare = (corridas.get(n) if n else None for n in (emb, serv, bare))
    figuras = {
        "embarcado": ms(b_emb) if b_emb else None,
        "servidor": ms(b_serv) if b_serv else None,
        "comandos": b_emb.get("execucoes") if b_emb else None,
        "kb_linha": kb_por_linha(b_emb),
    }
    comandos = "—" if figuras["comandos"] is None else f"{figuras['comandos']:.0f}"
    voltas = b_serv.get("idas_e_voltas") if b_serv else None
    voltas = "—" if voltas is None else f"{voltas:.0f}"
    embarcado = tempo(b_emb)
    if figuras["kb_linha"] is not None:
        embarcado += f", {figuras['kb_linha']:.2f} KB a row"
    textos = []
    for figura, limite in metas:
        texto = TEXTO_META[figura].format(limite)
        valor = figuras[figura]
        if valor is None:
            textos.append(f"{texto}: not measured")
        elif valor <= limite:
            textos.append(f"{texto}: met")
        else:
            textos.append(f"{texto}: **missed by {valor - limite:.2g}**")
    return (f"| {titulo} | {comandos} | {voltas} | {embarcado} | "
            f"{tempo(b_serv)} | {tempo(b_bare)} | "
            f"{'; '.join(textos) or '—'} |")


def tabela(corridas):
    cabecalho = ["| Action | Statements | Round trips | Embedded | Server | Bare client "
                 "(embedded) | Goal (on wall time) |",
                 "|---|---:|---:|---:|---:|---:|---|"]
    return "\n".join(cabecalho + [linha(a, corridas) for a in ACOES])


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--rodar", action="store_true",
                            help="build and run the benchmarks before writing the table")
    if argumentos.parse_args().rodar:
        roda()
    texto = DOC.read_text()
    if INICIO not in texto or FIM not in texto:
        sys.exit(f"{DOC}: the markers {INICIO} and {FIM} are missing")
    antes, resto = texto.split(INICIO, 1)
    _, depois = resto.split(FIM, 1)
    DOC.write_text(f"{antes}{INICIO}\n{tabela(medianas())}\n{FIM}{depois}")


if __name__ == "__main__":
    main()
