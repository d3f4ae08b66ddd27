#!/usr/bin/env python3
"""Makes the SQLite data files of the AppData tree beside the executable.

  make_seed_data.py common APPDATA                the blank playback file: the program's own, always
                                                  rewritten (the dictionary and the keyword lists come
                                                  from scripts/make_dictionary.py)
  make_seed_data.py missing APPDATA               vocabulary book, user lists and an empty talk
                                                  catalogue, made only when missing: the first two
                                                  belong to the learner once made, the catalogue is
                                                  replaced by the one from the program's server

The program reads these tables as code page 936 bytes, so text is stored as GBK bytes with TEXT
type (CAST of a blob), never as UTF-8.
"""
import os
import sqlite3
import sys

KEY_VALUE_TABLES = ("LocalMediaPlaylistTable", "LocalMediaPlayHistoryTable", "PanAdressTable")

KEY_VALUE_CREATE = ("create table tmptablename( strKeyWord varchar(1000) primary key ,strContentInfo1 varchar(1000) "
                    ",strContentInfo2 varchar(1000),strContentInfo3 varchar(1000),strContentInfo4 varchar(1000),"
                    "strContentInfo5 varchar(1000) );")

PLAYBACK_CREATE = ("create table tablename(linecnt int, starttime int, endtime int, fgnstartpos int, fgntxtlen int, "
                   "chnstartpos int, chntxtlen int, fgntxt text, chntxt text);")

# The program uses the catalogue's cells by position: 0, 3, 5, 7, 8, 10 and 11.
CATALOGUE_CREATE = ("create table tablename(id integer primary key, strspeaker text, strevent text, strduration text, "
                    "strpublished text, strtitle text, strtags text, strtitlechn text, strvideofile text, "
                    "strpageurl text, strsummaryhead text, strsummary text);")


def build(path, fill):
    """Writes the database under a temporary name and moves it into place when complete."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    db = sqlite3.connect(tmp)
    try:
        fill(db)
        db.commit()
    finally:
        db.close()
    os.replace(tmp, path)


def make_common(appdata):
    build(os.path.join(appdata, "CommonData", "Blank.script"), lambda db: db.execute(PLAYBACK_CREATE))


def make_missing(appdata):
    def vocabulary_book(db):
        db.execute("create table tablename(stroriginalword varchar(100) primary key);")

    def user_lists(db):
        for table in KEY_VALUE_TABLES:
            db.execute(KEY_VALUE_CREATE.replace("tmptablename", table))

    # The real catalogue comes from the program's server; until then the list of talks is empty.
    def talk_catalogue(db):
        db.execute(CATALOGUE_CREATE)

    for name, fill in (("UserData/EngUnKownWord.script", vocabulary_book), ("UserData/UserData.script", user_lists),
                       ("BasicDict/TEDINFO.jar", talk_catalogue)):
        path = os.path.join(appdata, name)
        if not os.path.exists(path):
            build(path, fill)

    # A user-list file from an earlier version may lack a table: add it, never touching the rows.
    path = os.path.join(appdata, "UserData", "UserData.script")
    db = sqlite3.connect(path)
    try:
        have = {r[0] for r in db.execute("select name from sqlite_master where type='table'")}
        for table in KEY_VALUE_TABLES:
            if table not in have:
                db.execute(KEY_VALUE_CREATE.replace("tmptablename", table))
        db.commit()
    finally:
        db.close()


def main(argv):
    if len(argv) == 3 and argv[1] == "common":
        make_common(argv[2])
    elif len(argv) == 3 and argv[1] == "missing":
        make_missing(argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
