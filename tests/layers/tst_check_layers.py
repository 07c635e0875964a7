#!/usr/bin/env python3
"""scripts/check-layers on a small tree of three folders: each case adds one file to the
tree and states the problem the check must report (none for what the layers allow)."""

import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

TREE = {
    "CMakeLists.txt": "vestramo_module(platform PUBLIC Qt6::Core WIDGETS Qt6::Widgets)\n"
                      "vestramo_module(shell PUBLIC platform)\n"
                      "vestramo_module(stock PUBLIC platform PRIVATE shell)\n"
                      "vestramo_module(orders PUBLIC platform stock PRIVATE shell)\n",
    "platform/database.h": "#pragma once\nnamespace db { class Database {}; }\n",
    "platform/gridview.h": "#pragma once\n#include <QTableView>\nnamespace grid { class GridView : public QTableView {}; }\n",
    "shell/etat.h": '#pragma once\n#include "platform/database.h"\nnamespace shell {\n'
                    "struct EtatBases { db::Database Base_Stock; };\ninline EtatBases Bases;\n}\n",
    "shell/demarrage.cpp": '#include "shell/etat.h"\nvoid Demarrage() { shell::Bases = {}; }\n',
    "shell/schema_stock.cpp": 'TableDef tarti() { return {"TARTI", {}}; }\nTableDef tofa() { return {"TOFA", {}}; }\n',
    "stock/article.h": '#pragma once\n#include "platform/database.h"\nvoid Lit_Article(const db::Database &base);\n',
    "stock/article.cpp": '#include "stock/article.h"\nvoid Lit_Article(const db::Database &) { /* SELECT FROM TARTI */ }\n'
                         'static const char *const Requete = "SELECT * FROM TARTI";\n',
    "orders/ordre.h": '#pragma once\n#include "stock/article.h"\nvoid Lit_Ordre();\n',
    "orders/ordre.cpp": '#include "orders/ordre.h"\nconst char *Table() { return "TOFA"; }\n',
}

CASES = [
    # name, file added or replaced, its text, the problem expected (None: none)
    ("the tree as it is", None, None, None),
    ("a downward include", "orders/lignes.cpp", '#include <stock/article.h>\n', None),
    ("an upward include", "stock/lots.cpp", '#include "orders/ordre.h"\n',
     "stock/lots.cpp: includes orders/ordre.h, but orders/ is above stock/"),
    ("an upward include in angle brackets", "stock/lots.cpp", '#include <orders/ordre.h>\n',
     "stock/lots.cpp: includes orders/ordre.h, but orders/ is above stock/"),
    ("an upward include through the parent folder", "stock/lots.cpp", '#include "../orders/ordre.h"\n',
     "stock/lots.cpp: includes ../orders/ordre.h, but orders/ is above stock/"),
    ("a procedure including a widget", "stock/lots.cpp", '#include <QWidget>\n',
     "stock/lots.cpp: procedures including QWidget"),
    ("a procedure including the grid", "stock/lots.cpp", '#include "platform/gridview.h"\n',
     "stock/lots.cpp: procedures including platform/gridview.h"),
    ("a window including the grid", "stock/fstock.cpp",
     '#include "platform/gridview.h"\n#include <QDialog>\nclass FSTOCK : public QDialog {};\n', None),
    ("a window on a base templated on its widget class", "stock/fstock.cpp",
     '#include "platform/gridview.h"\n#include <QDialog>\ntemplate <typename Base>\nclass Fenetre : public Base {};\n'
     'class FSTOCK : public Fenetre<QDialog> {};\n', None),
    ("a class on a template of a widget, not a window", "stock/lots.cpp",
     '#include "platform/gridview.h"\nclass Liste : public std::vector<QDialog *> {};\n',
     "stock/lots.cpp: procedures including platform/gridview.h"),
    ("the state in a procedure", "stock/lots.cpp", '#include "shell/etat.h"\n',
     "stock/lots.cpp: includes shell/etat.h, the run's state"),
    ("the state in the start-up", "shell/demarrage.cpp", '#include "etat.h"\n', None),
    ("the state in a test", "tests/stock/tst_lots.cpp", '#include "shell/etat.h"\n', None),
    ("a mutable variable", "stock/lots.cpp", 'namespace stock {\nint Compteur = 0;\n}\n',
     "stock/lots.cpp: Compteur, a mutable variable at namespace scope"),
    ("a mutable variable in a header", "stock/lots.h", '#pragma once\nstruct Tab {};\ninline Tab Lots;\n',
     "stock/lots.h: Lots, a mutable variable at namespace scope"),
    ("a file-local mutable variable", "stock/lots.cpp", 'namespace {\nstatic QString dernier;\n}\n',
     "stock/lots.cpp: dernier, a mutable variable at namespace scope"),
    ("a pointer to constants", "stock/lots.cpp", 'const char *texte = "x";\n',
     "stock/lots.cpp: texte, a mutable variable at namespace scope"),
    ("constants and a static local", "stock/lots.cpp",
     'const int Limite = 3;\nconstexpr double Pas = 0.5;\nconst char *const Nom = "a; b";\n'
     'int Suivant()\n{\n    static int n = 0;\n    return ++n;\n}\nstruct Lot { int quantite = 0; };\n'
     'QString Texte(int a, int b);\nusing Liste = QList<Lot>;\n', None),
    ("a table named in its home", "orders/cloture.cpp", 'const QString q = "UPDATE TOFA SET X = 1";\n', None),
    ("a table named outside its home", "orders/cloture.cpp", 'const QString q = "UPDATE TARTI SET X = 1";\n',
     "orders/cloture.cpp: names the table TARTI, whose statements live in stock/"),
    ("a table with no home", "shell/schema_plan.cpp", 'TableDef tpla() { return {"TPLA", {}}; }\n',
     "the table TPLA has no home folder"),
    ("the widgets linked by procedures", "CMakeLists.txt",
     "vestramo_module(platform PUBLIC Qt6::Core Qt6::Widgets)\nvestramo_module(shell PUBLIC platform)\n"
     "vestramo_module(stock PUBLIC platform PRIVATE shell)\nvestramo_module(orders PUBLIC platform stock PRIVATE shell)\n",
     "links Qt6::Widgets to its procedures"),
]


def load_script():
    loader = importlib.machinery.SourceFileLoader("check_layers", SCRIPT)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    # The tree's own lists, not the program's.
    module.START_UP = {"shell/demarrage.cpp"}
    module.STATE_INCLUDERS = set()
    module.MUTABLE_GLOBALS = {"shell/etat.h: Bases"}
    module.HOMES = {"stock": {"TARTI"}, "orders": {"TOFA"}}
    module.TABLES_ELSEWHERE = {}
    return module


class tst_check_layers(unittest.TestCase):
    def test_cases(self):
        script = load_script()
        for name, path, text, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                files = dict(TREE)
                if path:
                    files[path] = text
                for relative, content in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, relative)) or root, exist_ok=True)
                    with open(os.path.join(root, relative), "w", encoding="utf-8") as f:
                        f.write(content)
                problems = script.check(root)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(expected in p for p in problems), f"{expected!r} not in {problems}")

    def test_sides(self):
        script = load_script()
        with tempfile.TemporaryDirectory() as root:
            files = dict(TREE, **{"stock/fstock.h": "#pragma once\n#include <QDialog>\nclass FSTOCK : public QDialog {};\n",
                                  "stock/fstock.cpp": '#include "stock/fstock.h"\n'})
            for relative, content in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, relative)), exist_ok=True)
                with open(os.path.join(root, relative), "w", encoding="utf-8") as f:
                    f.write(content)
            sides = os.path.join(root, "build", "windows.txt")
            self.assertEqual(script.write_sides(root, sides, False), 0)
            with open(sides, encoding="utf-8") as f:
                self.assertEqual(f.read().split(), ["platform/gridview.h", "stock/fstock.cpp", "stock/fstock.h"])
            # A file that changes sides fails the build once, and the list is written again.
            with open(os.path.join(root, "stock/article.cpp"), "a", encoding="utf-8") as f:
                f.write("class Boite : public QWidget {};\n")
            self.assertEqual(script.write_sides(root, sides, True), 1)
            self.assertEqual(script.write_sides(root, sides, True), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
