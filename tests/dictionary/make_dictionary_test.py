"""The dictionary and keyword build (scripts/make_dictionary.py) on small slices of each source."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "dictionary")
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import make_dictionary as md  # noqa: E402


def entry(rows, keyword):
    for k, text in rows:
        if k == keyword:
            return text.split("\\n")
    return None


class DictionaryFromSlices(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.entries = md.load_cedict(os.path.join(FIXTURES, "cedict_all.js"))
        cls.wordnet = md.load_wordnet(os.path.join(FIXTURES, "wordnet"))
        cls.exceptions = md.load_exceptions(os.path.join(FIXTURES, "wordnet-exc"))
        cls.rows, cls.summaries = md.build_dictionary(cls.entries, cls.wordnet, cls.exceptions)

    def test_headwords_list_the_common_chinese_words_first(self):
        cases = {
            "run": ["跑", "跑步"],        # the word many compounds use comes before the longer one
            "book": ["书"],
            "take off": ["起飞"],
            "don*t": ["不要"],
            "China": ["中国"],            # names keep their capital
            "china": ["瓷"],
        }
        for keyword, words in cases.items():
            lines = entry(self.rows, keyword)
            self.assertIsNotNone(lines, keyword)
            self.assertEqual(lines[0], keyword)
            summary = lines[1].split("；")
            for w in words:
                self.assertIn(w, summary, keyword)
            self.assertEqual([summary.index(w) for w in words], sorted(summary.index(w) for w in words), keyword)
        run = entry(self.rows, "run")
        self.assertIn("1. 跑 [pǎo] to run", "\n".join(run))
        self.assertIn("英英释义 (WordNet)", run)
        self.assertTrue(any(line.startswith("v. ") for line in run))

    def test_skipped_glosses_and_stored_form(self):
        keywords = {k for k, _ in self.rows}
        for skipped in ("surname Nie", "Nie", "variant of", "to run", "run,", "flee from sth"):
            self.assertNotIn(skipped, keywords)
        for keyword, text in self.rows:
            self.assertNotIn("'", keyword + text)
            self.assertNotIn("\n", text)
        order = [k for k, _ in self.rows]
        self.assertLess(order.index("run"), order.index("runway"))

    def test_irregular_forms_point_to_their_base_word(self):
        ran = entry(self.rows, "ran")
        self.assertEqual(ran[:2], ["ran", "（run 的变化形式）"])
        self.assertIn("1. 跑 [pǎo] to run; to run away; to escape; to run around (on errands etc); (of a gas or "
                      "liquid) to leak or evaporate; (verb complement) away; off", ran)
        self.assertIsNone(entry(self.rows, "studied") if "study" not in self.summaries else None)

    def test_pinyin_tone_marks(self):
        cases = {"pao3 bu4": "pǎo bù", "lu:4": "lǜ", "Zhong1 guo2": "Zhōng guó", "de5": "de", "gou3": "gǒu",
                 "xiu1": "xiū", "A B": "A B", "nü3 er2": "nǚ ér"}
        for numbered, marked in cases.items():
            self.assertEqual(md.pinyin_marks(numbered), marked)

    def test_keywords_skip_the_most_common_words(self):
        freq = md.load_frequencies(os.path.join(FIXTURES, "subtlex.json"))
        chosen = md.choose_keywords(freq, self.summaries, skip_common=7, limit=3)
        words = [w for w, _ in chosen]
        # "run" is among the most common, "go" too short, "running" not in the dictionary.
        self.assertEqual(words, ["book", "study", "china"])
        self.assertEqual(dict(chosen)["book"], self.summaries["book"])
        self.assertLessEqual(len(dict(chosen)["book"].split("；")), md.MAX_EXPLANATION)

    def test_whole_build_writes_the_three_files(self):
        with tempfile.TemporaryDirectory() as appdata:
            subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "make_dictionary.py"),
                            "--cedict", os.path.join(FIXTURES, "cedict_all.js"),
                            "--wordnet", os.path.join(FIXTURES, "wordnet"),
                            "--wordnet-exc", os.path.join(FIXTURES, "wordnet-exc"),
                            "--subtlex", os.path.join(FIXTURES, "subtlex.json"),
                            "--appdata", appdata, "--skip-common", "5"], check=True, capture_output=True)
            db = sqlite3.connect(os.path.join(appdata, "BasicDict", "theBaseDictEng.script"))
            text = db.execute("select detailtxt from oxford7 where keyword = ?", ("don*t",)).fetchone()[0]
            self.assertIn("不要", text)
            plan = " ".join(str(r) for r in db.execute(
                "explain query plan select keyword from  oxford7 where keyword like ? escape '\\' limit 10;",
                ("ru%",)))
            self.assertIn("INDEX", plan)  # completion does not scan the whole table
            db.close()
            kw = sqlite3.connect(os.path.join(appdata, "CommonData", "WordPhaseWithContent.data"))
            kw.text_factory = bytes
            content = kw.execute("select strcontent from tablename where strkeyword = ?", ("book",)).fetchone()[0]
            self.assertEqual(content.decode("gb18030"), self.summaries["book"])
            kw.close()
            lst = sqlite3.connect(os.path.join(appdata, "CommonData", "CommonUnkownWord.data"))
            rows = lst.execute("select strkeyword, istrlen from tablename").fetchall()
            self.assertIn(("book", 4), rows)
            self.assertNotIn("you", [r[0] for r in rows])
            lst.close()

    def test_empty_source_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            empty = os.path.join(tmp, "all.js")
            with open(empty, "w") as f:
                f.write('export default {"all": []};')
            result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "make_dictionary.py"),
                                     "--cedict", empty, "--wordnet", tmp, "--subtlex",
                                     os.path.join(FIXTURES, "subtlex.json"), "--appdata", tmp],
                                    capture_output=True, text=True)
            self.assertNotEqual(result.returncode, 0)
            self.assertFalse(os.path.exists(os.path.join(tmp, "BasicDict", "theBaseDictEng.script")))


if __name__ == "__main__":
    unittest.main()
