#!/usr/bin/env python3
"""Runs clang-tidy with the project's .clang-tidy over every C++ source of a build folder's
compile_commands.json and fails on any finding.

A file that passed once is not checked again while nothing that decides its result changed: the
key of a pass is the clang-tidy version, the .clang-tidy, the file's compile command and the
contents of the file and of every header it includes (as ninja recorded them when it last built
the file, or as the compiler lists them for a file not built yet). Passes are kept under ~/.cache/controle-mesas/tidy (or $CM_CACHE_TIDY); findings are
never kept, so they show on every run.

    confere_tidy.py [build folder] [-j jobs] [--somente file ...]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import subprocess
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent
# Folders whose sources are checked: the program's layers and its tools. Generated sources in the
# build folder are not, nor tests and benchmarks, which would double the time of a first run.
PASTAS = ("app", "tables", "products", "session", "devices", "ui", "data", "lib", "platform",
          "tools", "web")


def dependencias(build):
    """Object file -> headers and sources it was built from, as ninja recorded them."""
    saida = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True,
                           text=True, check=True).stdout
    deps, atual = {}, None
    for linha in saida.splitlines():
        if not linha.strip():
            atual = None
        elif not linha.startswith(" "):
            # A stale record lists what the object was built from before its source changed.
            atual = deps.setdefault(linha.split(":")[0], []) if "(VALID)" in linha else None
        elif atual is not None:
            atual.append(linha.strip())
    return deps


def dependencias_compilador(entrada):
    """The files a source includes, asked of the compiler, for a file ninja has not built yet."""
    comando, pular = [], False
    for parte in entrada["command"].split():
        if pular:
            pular = False
        elif parte in ("-o", "-MT", "-MF"):
            pular = True
        elif parte not in ("-c", "-MD"):
            comando.append(parte)
    r = subprocess.run(comando + ["-M"], cwd=entrada["directory"], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    return r.stdout.replace("\\\n", " ").split(":", 1)[1].split()


def chave(base, entrada, arquivos, build):
    """The key of a pass, with the checkout's own path taken out so that clones share it."""
    h = hashlib.sha256(base)
    h.update(entrada["command"].replace(str(RAIZ), "@").encode())
    for nome in sorted(arquivos):
        caminho = pathlib.Path(nome if os.path.isabs(nome) else build / nome).resolve()
        h.update(str(caminho).replace(str(RAIZ), "@").encode())
        # System headers change only with their packages, which the tool version stands for.
        if not str(caminho).startswith("/usr/"):
            h.update(hashlib.sha256(caminho.read_bytes()).digest())
    return h.hexdigest()


def main():
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("build", nargs="?", default=str(RAIZ / "build"))
    args.add_argument("-j", type=int, default=os.cpu_count())
    args.add_argument("--somente", nargs="+", default=[], metavar="arquivo",
                      help="check only these sources (the ones just changed)")
    args = args.parse_args()
    build = pathlib.Path(args.build).resolve()

    cache = pathlib.Path(os.environ.get("CM_CACHE_TIDY",
                                        pathlib.Path.home() / ".cache/controle-mesas/tidy"))
    cache.mkdir(parents=True, exist_ok=True)
    versao = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    base = versao + (RAIZ / ".clang-tidy").read_bytes()

    somente = {pathlib.Path(a).resolve() for a in args.somente}
    deps = dependencias(build)
    entradas = []
    for e in json.loads((build / "compile_commands.json").read_text()):
        arquivo = pathlib.Path(e["file"]).resolve()
        if arquivo.is_relative_to(RAIZ) and arquivo.relative_to(RAIZ).parts[0] in PASTAS:
            if not somente or arquivo in somente:
                entradas.append(e)

    def confere(entrada):
        """None when a pass is kept for the file, else clang-tidy's answer."""
        comando = entrada["command"].split()
        objeto = comando[comando.index("-o") + 1] if "-o" in comando else ""
        arquivos = deps.get(objeto) or dependencias_compilador(entrada)
        # No dependencies known (a header is missing): checked, but its pass cannot be kept.
        k = chave(base, entrada, arquivos, build) if arquivos else None
        if k is not None and (cache / k).exists():
            return None
        r = subprocess.run(["clang-tidy", "-p", str(build), "--quiet", entrada["file"]],
                           capture_output=True, text=True)
        if r.returncode == 0 and k is not None:
            (cache / k).touch()
        return r

    conferidos = falhas = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        for feito in concurrent.futures.as_completed([pool.submit(confere, e) for e in entradas]):
            r = feito.result()
            if r is None:
                continue
            conferidos += 1
            if r.returncode != 0:
                falhas += 1
                print(r.stdout, r.stderr, sep="", end="", flush=True)
    print(f"clang-tidy: {len(entradas)} files, {conferidos} checked (the rest passed unchanged), "
          f"{falhas} with findings")
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
