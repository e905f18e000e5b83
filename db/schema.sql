-- Stock-keeping database: every table the program uses, with the column
-- defaults its logic relies on, and the rows a new database starts with.
-- Run it once into a new, empty database (after the key has been set).
--
-- Conventions the data layer depends on (it picks a field kind from the declared type):
--   TEXT COLLATE NOCASE  text, compared without regard to letter case
--   REAL                 numbers (double precision)
--   INTEGER              whole numbers
--   DATE                 text "yyyy-MM-dd"
--   DATETIME             text "yyyy-MM-dd HH:mm:ss" ("yyyy-MM-dd" alone at midnight)
--   BOOLEAN              1 / 0
--   BLOB                 file contents, pictures
--   iid                  autonumber row id, assigned by the database, never inserted
-- Document state ddzt starts as '未打印' (nothing in the program writes that value).
-- A document line with sfzx set counts whole boxes: sl boxes of zxs pieces, the pieces
-- per box its save took from the goods (0: the goods had none; NULL: not saved yet).
-- Links between tables are by value; nothing enforces them.

BEGIN;

-- ======================================================================
-- 1. Application core
-- ======================================================================

-- operators; dm is the login code
CREATE TABLE userk (
    dm        TEXT COLLATE NOCASE NOT NULL UNIQUE,
    pd        TEXT,
    userid    TEXT COLLATE NOCASE,
    loginuser TEXT COLLATE NOCASE,
    grant1    TEXT COLLATE NOCASE,
    ckmc      TEXT COLLATE NOCASE
);

-- rights catalogue: main functions (top-level menu items)
CREATE TABLE fcd (
    ownerename TEXT COLLATE NOCASE,
    ownercname TEXT COLLATE NOCASE
);

-- rights catalogue: sub-functions (menu items under a main function)
CREATE TABLE scd (
    ownerename TEXT COLLATE NOCASE,
    funcename  TEXT COLLATE NOCASE,
    funccname  TEXT COLLATE NOCASE
);

-- rights granted to operators (loginuser = userk.dm, funcename = menu item name)
CREATE TABLE yhqxb (
    loginuser TEXT COLLATE NOCASE,
    funcename TEXT COLLATE NOCASE,
    funccname TEXT COLLATE NOCASE
);

-- customer category tree (the root, id 0, is not stored)
CREATE TABLE jf_qyb (
    ID       INTEGER,
    PID      INTEGER,
    Caption2 TEXT COLLATE NOCASE,
    kmh      TEXT COLLATE NOCASE,
    kmm      TEXT COLLATE NOCASE
);

-- supplier category tree (the root, id 0, is not stored)
CREATE TABLE jf_qybgys (
    ID       INTEGER,
    PID      INTEGER,
    Caption2 TEXT COLLATE NOCASE,
    kmh      TEXT COLLATE NOCASE,
    kmm      TEXT COLLATE NOCASE
);

-- goods category tree (the root, id 0, is not stored)
CREATE TABLE jf_qybsp (
    ID       INTEGER,
    PID      INTEGER,
    Caption2 TEXT COLLATE NOCASE,
    kmh      TEXT COLLATE NOCASE,
    kmm      TEXT COLLATE NOCASE
);

-- lookup lists: bz is the kind of list, nr the entry
CREATE TABLE dd_fzb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    bz  TEXT COLLATE NOCASE,
    nr  TEXT COLLATE NOCASE
);

-- own company data printed on documents (exactly one row)
CREATE TABLE dd_yfgsmcb (
    gsmc   TEXT COLLATE NOCASE,
    gsdz   TEXT COLLATE NOCASE,
    gsdh   TEXT COLLATE NOCASE,
    gscz   TEXT COLLATE NOCASE,
    gslxr  TEXT COLLATE NOCASE,
    gskhyh TEXT COLLATE NOCASE,
    gszh   TEXT COLLATE NOCASE,
    gssh   TEXT COLLATE NOCASE
);

-- points ratio: jfbl2 points per jfbl1 of amount (exactly one row)
CREATE TABLE dd_jfcsb (
    jfbl1 REAL,
    jfbl2 REAL
);

-- print buffer: one header row per page group
CREATE TABLE tb_khb (
    ddbh   TEXT COLLATE NOCASE,
    khbh   TEXT COLLATE NOCASE,
    khmc   TEXT COLLATE NOCASE,
    khdz   TEXT COLLATE NOCASE,
    pyzjh  TEXT COLLATE NOCASE,
    lxr    TEXT COLLATE NOCASE,
    lxdh   TEXT COLLATE NOCASE,
    ywy    TEXT COLLATE NOCASE,
    ddsl   TEXT COLLATE NOCASE,
    ddje   TEXT COLLATE NOCASE,
    drq    DATE,
    czy    TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE,
    htbh   TEXT COLLATE NOCASE,
    ddzt   TEXT COLLATE NOCASE,
    zdjh   TEXT COLLATE NOCASE,
    jedx   TEXT COLLATE NOCASE,
    gsmc   TEXT COLLATE NOCASE,
    gsdh   TEXT COLLATE NOCASE,
    gsdz   TEXT COLLATE NOCASE,
    drckmc TEXT COLLATE NOCASE,
    dcckmc TEXT COLLATE NOCASE
);

-- print buffer: one row per printed line (strdrq..ye used by statement prints only)
CREATE TABLE tb_mxb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    ddsl    TEXT COLLATE NOCASE,
    dj      TEXT COLLATE NOCASE,
    ddje    TEXT COLLATE NOCASE,
    czy     TEXT COLLATE NOCASE,
    yjrq    DATE,
    drq     DATE,
    bzsm    TEXT COLLATE NOCASE,
    yjsl    REAL,
    wjsl    REAL,
    ddzt    TEXT COLLATE NOCASE,
    jhdj    REAL,
    zdjh    TEXT COLLATE NOCASE,
    ixh     INTEGER,
    scrq    DATE,
    qx      TEXT COLLATE NOCASE,
    qxdw    TEXT COLLATE NOCASE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    strdrq  TEXT COLLATE NOCASE,
    yfkje   REAL,
    qkje    REAL,
    ye      REAL
);

-- ======================================================================
-- 2. Master data
-- ======================================================================

-- customers
CREATE TABLE dd_khmcb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    khbh   TEXT COLLATE NOCASE,
    khmc   TEXT COLLATE NOCASE,
    khdz   TEXT COLLATE NOCASE,
    lxr    TEXT COLLATE NOCASE,
    lxdh   TEXT COLLATE NOCASE,
    czhm   TEXT COLLATE NOCASE,
    khyh   TEXT COLLATE NOCASE,
    gszh   TEXT COLLATE NOCASE,
    gssh   TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE,
    pyzjh  TEXT COLLATE NOCASE,
    lb     TEXT COLLATE NOCASE,
    jiid   INTEGER,
    fid    INTEGER,
    fid2   INTEGER,
    fid3   INTEGER,
    fid4   INTEGER,
    fid5   INTEGER,
    fid6   INTEGER,
    fid7   INTEGER,
    fid8   INTEGER DEFAULT 0,
    zdkhbh TEXT COLLATE NOCASE,
    jf     REAL
);

-- suppliers
CREATE TABLE dd_gysmcb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    gysbh   TEXT COLLATE NOCASE,
    gysmc   TEXT COLLATE NOCASE,
    gysdz   TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    czhm    TEXT COLLATE NOCASE,
    khyh    TEXT COLLATE NOCASE,
    gszh    TEXT COLLATE NOCASE,
    gssh    TEXT COLLATE NOCASE,
    bzsm    TEXT COLLATE NOCASE,
    pyzjh   TEXT COLLATE NOCASE,
    lb      TEXT COLLATE NOCASE,
    jiid    INTEGER,
    fid     INTEGER,
    fid2    INTEGER,
    fid3    INTEGER,
    fid4    INTEGER,
    fid5    INTEGER,
    fid6    INTEGER,
    fid7    INTEGER,
    fid8    INTEGER DEFAULT 0,
    zdgysbh TEXT COLLATE NOCASE
);

-- goods; zxs = pieces per box
CREATE TABLE dd_spmcb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    spbh   TEXT COLLATE NOCASE,
    spmc   TEXT COLLATE NOCASE,
    xhgg   TEXT COLLATE NOCASE,
    dw     TEXT COLLATE NOCASE,
    jhdj   REAL,
    xsdj   REAL,
    zxs    INTEGER,
    zxdj   REAL,
    zxjhdj REAL,
    dglsdj REAL,
    zxlsdj REAL,
    fydj   REAL,
    slz    REAL,
    scrq   DATE,
    qx     REAL,
    qxdw   TEXT COLLATE NOCASE,
    yxrq   DATE,
    pzwh   TEXT COLLATE NOCASE,
    ph     TEXT COLLATE NOCASE,
    cd     TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE,
    pyzjh  TEXT COLLATE NOCASE,
    lb     TEXT COLLATE NOCASE,
    jiid   INTEGER,
    fid    INTEGER,
    fid2   INTEGER,
    fid3   INTEGER,
    fid4   INTEGER,
    fid5   INTEGER,
    fid6   INTEGER,
    fid7   INTEGER,
    fid8   INTEGER DEFAULT 0,
    zdspbh TEXT COLLATE NOCASE,
    sfxz   BOOLEAN NOT NULL DEFAULT 0,
    sfzx   BOOLEAN NOT NULL DEFAULT 0
);

-- goods pictures (JPEG), at most one per goods code
CREATE TABLE dd_sptpb (
    spbh TEXT COLLATE NOCASE,
    tp   BLOB
);

-- salespersons
CREATE TABLE dd_ywyb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    xm   TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    sfzh TEXT COLLATE NOCASE,
    addr TEXT COLLATE NOCASE
);

-- ======================================================================
-- 3. Stock-in documents
-- ======================================================================

-- stock-in document headers
CREATE TABLE dd_rkhzb (
    iid   INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh  TEXT COLLATE NOCASE,
    cgdh  TEXT COLLATE NOCASE,
    khbh  TEXT COLLATE NOCASE,
    khmc  TEXT COLLATE NOCASE,
    khdz  TEXT COLLATE NOCASE,
    pyzjh TEXT COLLATE NOCASE,
    lxr   TEXT COLLATE NOCASE,
    lxdh  TEXT COLLATE NOCASE,
    ywy   TEXT COLLATE NOCASE,
    sl    REAL,
    je    REAL,
    drq   DATE,
    czy   TEXT COLLATE NOCASE,
    bzsm  TEXT COLLATE NOCASE,
    htbh  TEXT COLLATE NOCASE,
    ddzt  TEXT COLLATE NOCASE DEFAULT '未打印',
    ckmc  TEXT COLLATE NOCASE,
    se    REAL,
    skfs  TEXT COLLATE NOCASE,
    yfkje REAL,
    wfkje REAL,
    thsl  REAL DEFAULT 0,
    thje  REAL DEFAULT 0,
    sfxz  BOOLEAN NOT NULL DEFAULT 0,
    zdjh  TEXT COLLATE NOCASE
);

-- stock-in document lines
CREATE TABLE dd_rkmxb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    cgdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    htbh    TEXT COLLATE NOCASE,
    czy     TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    drq     DATE,
    skfs    TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    jhdj    REAL,
    bzsm    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATE,
    yxrq    DATE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    slz     REAL,
    se      REAL,
    thsl    REAL DEFAULT 0,
    thje    REAL DEFAULT 0,
    sfxz    BOOLEAN NOT NULL DEFAULT 0,
    zdjh    TEXT COLLATE NOCASE,
    zxs     INTEGER,
    hh      INTEGER  -- the line's own number, kept when its document is saved again
);

-- stock-in scratch lines of the document being edited
CREATE TABLE dd_rkmxbls (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    cgdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    czy     TEXT COLLATE NOCASE,
    drq     DATE,
    bzsm    TEXT COLLATE NOCASE,
    jhdj    REAL,
    htbh    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    slz     REAL,
    se      REAL,
    yjrq    DATE,
    zdjh    TEXT COLLATE NOCASE,
    zxs     INTEGER,
    hh      INTEGER  -- the line's own number, kept when its document is saved again
);

-- stock-in return headers
CREATE TABLE dd_rkhzbth (
    ddbh  TEXT COLLATE NOCASE,
    cgdh  TEXT COLLATE NOCASE,
    khbh  TEXT COLLATE NOCASE,
    khmc  TEXT COLLATE NOCASE,
    khdz  TEXT COLLATE NOCASE,
    pyzjh TEXT COLLATE NOCASE,
    lxr   TEXT COLLATE NOCASE,
    lxdh  TEXT COLLATE NOCASE,
    ywy   TEXT COLLATE NOCASE,
    sl    REAL,
    je    REAL,
    drq   DATE,
    czy   TEXT COLLATE NOCASE,
    bzsm  TEXT COLLATE NOCASE,
    htbh  TEXT COLLATE NOCASE,
    ddzt  TEXT COLLATE NOCASE DEFAULT '未打印',
    ckmc  TEXT COLLATE NOCASE
);

-- stock-in return lines
CREATE TABLE dd_rkmxbth (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    cgdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    czy     TEXT COLLATE NOCASE,
    drq     DATE,
    bzsm    TEXT COLLATE NOCASE,
    jhdj    REAL,
    htbh    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATE,
    yxrq    DATE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    zxs     INTEGER,
    yhh     INTEGER  -- the number (hh) of the source line it was picked from
);

-- stock-in return scratch lines
CREATE TABLE dd_rkmxblsth (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    cgdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    czy     TEXT COLLATE NOCASE,
    drq     DATE,
    bzsm    TEXT COLLATE NOCASE,
    jhdj    REAL,
    htbh    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATE,
    yxrq    DATE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    zdjh    TEXT COLLATE NOCASE,
    zxs     INTEGER,
    yhh     INTEGER  -- the number (hh) of the source line it was picked from
);

-- ======================================================================
-- 4. Stock-out documents
-- ======================================================================

-- stock-out scratch lines of the document being edited
CREATE TABLE dd_ckmxbls (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    xsdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    htbh    TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    czy     TEXT COLLATE NOCASE,
    drq     DATETIME,
    bzsm    TEXT COLLATE NOCASE,
    jhdj    REAL,
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATETIME,
    yxrq    DATETIME,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    skfs    TEXT COLLATE NOCASE,
    xslx    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    ckmc    TEXT COLLATE NOCASE,
    zdjh    TEXT COLLATE NOCASE,
    zxs     INTEGER,
    hh      INTEGER  -- the line's own number, kept when its document is saved again
);

-- stock-out document headers; thsl/thje/thllje = returned quantity, amount, profit
CREATE TABLE dd_ckhzb (
    xsdh   TEXT COLLATE NOCASE,
    ddbh   TEXT COLLATE NOCASE,
    khbh   TEXT COLLATE NOCASE,
    khmc   TEXT COLLATE NOCASE,
    khdz   TEXT COLLATE NOCASE,
    lxr    TEXT COLLATE NOCASE,
    lxdh   TEXT COLLATE NOCASE,
    pyzjh  TEXT COLLATE NOCASE,
    ywy    TEXT COLLATE NOCASE,
    sl     REAL,
    je     REAL,
    drq    DATETIME,
    czy    TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE,
    htbh   TEXT COLLATE NOCASE,
    llje   REAL,
    ddzt   TEXT COLLATE NOCASE DEFAULT '未打印',
    skfs   TEXT COLLATE NOCASE,
    xslx   TEXT COLLATE NOCASE,
    jf     REAL,
    ckmc   TEXT COLLATE NOCASE,
    yfkje  REAL,
    wfkje  REAL,
    thsl   REAL DEFAULT 0,
    thje   REAL DEFAULT 0,
    thllje REAL DEFAULT 0,
    sfxz   BOOLEAN NOT NULL DEFAULT 0,
    zdjh   TEXT COLLATE NOCASE DEFAULT ''
);

-- stock-out document lines
CREATE TABLE dd_ckmxb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    xsdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    czy     TEXT COLLATE NOCASE,
    drq     DATETIME,
    bzsm    TEXT COLLATE NOCASE,
    jhdj    REAL,
    htbh    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATETIME,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    yxrq    DATETIME,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    skfs    TEXT COLLATE NOCASE,
    xslx    TEXT COLLATE NOCASE,
    thsl    REAL DEFAULT 0,
    thje    REAL DEFAULT 0,
    sfxz    BOOLEAN NOT NULL DEFAULT 0,
    zdjh    TEXT COLLATE NOCASE,
    zxs     INTEGER,
    hh      INTEGER  -- the line's own number, kept when its document is saved again
);

-- last sale price per customer and goods item (dj per piece, zxdj per box)
CREATE TABLE j_ckb (
    khbh TEXT COLLATE NOCASE,
    khmc TEXT COLLATE NOCASE,
    spbh TEXT COLLATE NOCASE,
    spmc TEXT COLLATE NOCASE,
    xhgg TEXT COLLATE NOCASE,
    dj   REAL,
    zxdj REAL
);

-- members and their points, keyed by customer code
CREATE TABLE dd_fyb (
    khbh TEXT COLLATE NOCASE,
    khmc TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    klx  TEXT COLLATE NOCASE,
    dz   TEXT COLLATE NOCASE,
    fysr TEXT COLLATE NOCASE,
    drq  DATE,
    ckmc TEXT COLLATE NOCASE,
    jf   REAL DEFAULT 0
);

-- files attached to stock-out documents
CREATE TABLE dd_ckwjb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    xsdh   TEXT COLLATE NOCASE,
    wjmc   TEXT COLLATE NOCASE,
    wjpath TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE,
    czy    TEXT COLLATE NOCASE,
    drq    DATE,
    wj     BLOB,
    kzm    TEXT COLLATE NOCASE
);

-- stock-out return scratch lines
CREATE TABLE dd_ckmxblsth (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    xsdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    htbh    TEXT COLLATE NOCASE,
    drq     DATE,
    ckmc    TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    jhdj    REAL,
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    czy     TEXT COLLATE NOCASE,
    bzsm    TEXT COLLATE NOCASE,
    scrq    DATE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    skfs    TEXT COLLATE NOCASE,
    xslx    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    zdjh    TEXT COLLATE NOCASE,
    zxs     INTEGER,
    yhh     INTEGER  -- the number (hh) of the source line it was picked from
);

-- stock-out return headers; ddbh = the stock-out document returned
CREATE TABLE dd_ckhzbth (
    ddbh  TEXT COLLATE NOCASE,
    xsdh  TEXT COLLATE NOCASE,
    khbh  TEXT COLLATE NOCASE,
    khmc  TEXT COLLATE NOCASE,
    khdz  TEXT COLLATE NOCASE,
    lxr   TEXT COLLATE NOCASE,
    lxdh  TEXT COLLATE NOCASE,
    pyzjh TEXT COLLATE NOCASE,
    ywy   TEXT COLLATE NOCASE,
    sl    REAL,
    je    REAL,
    drq   DATE,
    czy   TEXT COLLATE NOCASE,
    bzsm  TEXT COLLATE NOCASE,
    htbh  TEXT COLLATE NOCASE,
    llje  REAL,
    ddzt  TEXT COLLATE NOCASE DEFAULT '未打印',
    jf    REAL,
    ckmc  TEXT COLLATE NOCASE,
    skfs  TEXT COLLATE NOCASE
);

-- stock-out return lines
CREATE TABLE dd_ckmxbth (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    xsdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    htbh    TEXT COLLATE NOCASE,
    drq     DATE,
    ckmc    TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    jhdj    REAL,
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    czy     TEXT COLLATE NOCASE,
    bzsm    TEXT COLLATE NOCASE,
    scrq    DATE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    skfs    TEXT COLLATE NOCASE,
    xslx    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    zxs     INTEGER,
    yhh     INTEGER  -- the number (hh) of the source line it was picked from
);

-- warehouses, which are also the branches; sfzck = '是' marks the main one
CREATE TABLE dd_ckmcb (
    iid   INTEGER PRIMARY KEY AUTOINCREMENT,
    ckbh  TEXT COLLATE NOCASE,
    ckmc  TEXT COLLATE NOCASE,
    sfzck TEXT COLLATE NOCASE
);

-- sales-order headers
CREATE TABLE dd_hzb (
    ddbh  TEXT COLLATE NOCASE,
    khbh  TEXT COLLATE NOCASE,
    khmc  TEXT COLLATE NOCASE,
    pyzjh TEXT COLLATE NOCASE,
    lxr   TEXT COLLATE NOCASE,
    lxdh  TEXT COLLATE NOCASE,
    ddsl  REAL,
    ddje  REAL,
    yfkje REAL,
    wfkje REAL,
    drq   DATE,
    ywy   TEXT COLLATE NOCASE,
    czy   TEXT COLLATE NOCASE,
    htbh  TEXT COLLATE NOCASE,
    bzsm  TEXT COLLATE NOCASE,
    khdz  TEXT COLLATE NOCASE,
    ckmc  TEXT COLLATE NOCASE,
    ddzt  TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- sales-order lines; yjsl = quantity delivered so far
CREATE TABLE dd_mxb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    sfxz    BOOLEAN NOT NULL DEFAULT 0,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    ddsl    REAL,
    dj      REAL,
    ddje    REAL,
    yjrq    DATE,
    yjsl    REAL,
    czy     TEXT COLLATE NOCASE,
    bzsm    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    jhdj    REAL,
    drq     DATE,
    htbh    TEXT COLLATE NOCASE,
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    zxs     INTEGER
);

-- ======================================================================
-- 5. Purchasing and stock control
-- ======================================================================

-- stock per goods code and warehouse name; quantities in single pieces
CREATE TABLE dd_kcb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    spbh    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    kcsl    REAL,
    qcsl    REAL DEFAULT 0,
    dj      REAL,
    kcje    REAL,
    scrq    DATE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    cd      TEXT COLLATE NOCASE,
    kczt    TEXT COLLATE NOCASE,
    sx      REAL DEFAULT 0,
    xx      REAL DEFAULT 0,
    sxz     REAL DEFAULT 0,
    xxz     REAL DEFAULT 0,
    sfxz    BOOLEAN NOT NULL DEFAULT 0
);

-- batch register
CREATE TABLE dd_jyphb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    spbh TEXT COLLATE NOCASE,
    spmc TEXT COLLATE NOCASE,
    xhgg TEXT COLLATE NOCASE,
    scrq DATE,
    yxrq DATE,
    ph   TEXT COLLATE NOCASE,
    drq  DATE
);

-- purchase / branch-request scratch lines of the document being edited
CREATE TABLE dd_cgmxbls (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    cgdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    htbh    TEXT COLLATE NOCASE,
    drq     DATE,
    czy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    jhdj    REAL,
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    bzsm    TEXT COLLATE NOCASE,
    scrq    DATE,
    yxrq    DATE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    slz     REAL DEFAULT 0,
    se      REAL DEFAULT 0,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    djlx    TEXT COLLATE NOCASE,
    zdjh    TEXT COLLATE NOCASE,
    yjrq    DATE,
    zxs     INTEGER
);

-- purchase-order and branch-request headers; djlx = '采购单' or '申请单'
CREATE TABLE dd_cghzb (
    cgdh  TEXT COLLATE NOCASE,
    djlx  TEXT COLLATE NOCASE,
    ddbh  TEXT COLLATE NOCASE,
    khbh  TEXT COLLATE NOCASE,
    khmc  TEXT COLLATE NOCASE,
    pyzjh TEXT COLLATE NOCASE,
    khdz  TEXT COLLATE NOCASE,
    lxr   TEXT COLLATE NOCASE,
    lxdh  TEXT COLLATE NOCASE,
    ywy   TEXT COLLATE NOCASE,
    htbh  TEXT COLLATE NOCASE,
    bzsm  TEXT COLLATE NOCASE,
    drq   DATE,
    czy   TEXT COLLATE NOCASE,
    sl    REAL,
    je    REAL,
    se    REAL,
    ddzt  TEXT COLLATE NOCASE DEFAULT '未打印',
    yfkje REAL,
    wfkje REAL
);

-- purchase-order and branch-request lines
CREATE TABLE dd_cgmxb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    cgdh    TEXT COLLATE NOCASE,
    djlx    TEXT COLLATE NOCASE,
    ddbh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    htbh    TEXT COLLATE NOCASE,
    drq     DATE,
    czy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    jhdj    REAL,
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    bzsm    TEXT COLLATE NOCASE,
    scrq    DATE,
    yxrq    DATE,
    qx      INTEGER,
    qxdw    TEXT COLLATE NOCASE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    slz     REAL,
    se      REAL,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfxz    BOOLEAN NOT NULL DEFAULT 0,
    zdjh    TEXT COLLATE NOCASE,
    zxs     INTEGER
);

-- files attached to purchase documents
CREATE TABLE dd_cgwjb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    cgdh   TEXT COLLATE NOCASE,
    wjmc   TEXT COLLATE NOCASE,
    wjpath TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE,
    czy    TEXT COLLATE NOCASE,
    drq    DATE,
    wj     BLOB,
    kzm    TEXT COLLATE NOCASE
);

-- stock counts; yksl = pdsl - kcsl
CREATE TABLE dd_ckpdb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    spbh TEXT COLLATE NOCASE,
    spmc TEXT COLLATE NOCASE,
    xhgg TEXT COLLATE NOCASE,
    dw   TEXT COLLATE NOCASE,
    kcsl REAL,
    pdsl REAL,
    yksl REAL,
    drq  DATE,
    czy  TEXT COLLATE NOCASE,
    bzsm TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE
);

-- transfer headers
CREATE TABLE dd_dbhzb (
    djh    TEXT COLLATE NOCASE,
    drq    DATE,
    dcckmc TEXT COLLATE NOCASE,
    drckmc TEXT COLLATE NOCASE,
    dbsl   REAL,
    czy    TEXT COLLATE NOCASE,
    sqdh   TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE
);

-- transfer lines
CREATE TABLE dd_dbmxb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    djh    TEXT COLLATE NOCASE,
    drckmc TEXT COLLATE NOCASE,
    dcckmc TEXT COLLATE NOCASE,
    spbh   TEXT COLLATE NOCASE,
    spmc   TEXT COLLATE NOCASE,
    xhgg   TEXT COLLATE NOCASE,
    dw     TEXT COLLATE NOCASE,
    scrq   DATE,
    yxrq   DATE,
    ph     TEXT COLLATE NOCASE,
    pzwh   TEXT COLLATE NOCASE,
    sccj   TEXT COLLATE NOCASE,
    dbsl   REAL,
    dbdj   REAL,
    dbje   REAL,
    drq    DATE,
    czy    TEXT COLLATE NOCASE,
    sfzx   BOOLEAN NOT NULL DEFAULT 0,
    sqdh   TEXT COLLATE NOCASE
);

-- transfer scratch lines of the document being edited
CREATE TABLE dd_dbbls (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    djh    TEXT COLLATE NOCASE,
    drckmc TEXT COLLATE NOCASE,
    dcckmc TEXT COLLATE NOCASE,
    spbh   TEXT COLLATE NOCASE,
    spmc   TEXT COLLATE NOCASE,
    xhgg   TEXT COLLATE NOCASE,
    dw     TEXT COLLATE NOCASE,
    scrq   DATE,
    yxrq   DATE,
    ph     TEXT COLLATE NOCASE,
    pzwh   TEXT COLLATE NOCASE,
    sccj   TEXT COLLATE NOCASE,
    dbsl   REAL,
    dbdj   REAL,
    dbje   REAL,
    drq    DATE,
    czy    TEXT COLLATE NOCASE,
    sfzx   BOOLEAN NOT NULL DEFAULT 0,
    sqdh   TEXT COLLATE NOCASE,
    zdjh   TEXT COLLATE NOCASE
);

-- write-off headers
CREATE TABLE dd_bshzb (
    ddbh  TEXT COLLATE NOCASE,
    xsdh  TEXT COLLATE NOCASE,
    khbh  TEXT COLLATE NOCASE,
    khmc  TEXT COLLATE NOCASE,
    khdz  TEXT COLLATE NOCASE,
    pyzjh TEXT COLLATE NOCASE,
    lxr   TEXT COLLATE NOCASE,
    lxdh  TEXT COLLATE NOCASE,
    ywy   TEXT COLLATE NOCASE,
    sl    REAL,
    je    REAL,
    drq   DATE,
    czy   TEXT COLLATE NOCASE,
    bzsm  TEXT COLLATE NOCASE,
    htbh  TEXT COLLATE NOCASE,
    llje  REAL,
    ddzt  TEXT COLLATE NOCASE DEFAULT '未打印',
    skfs  TEXT COLLATE NOCASE,
    xslx  TEXT COLLATE NOCASE,
    jf    REAL,
    ckmc  TEXT COLLATE NOCASE
);

-- write-off lines
CREATE TABLE dd_bsmxb (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    xsdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    czy     TEXT COLLATE NOCASE,
    drq     DATE,
    bzsm    TEXT COLLATE NOCASE,
    jhdj    REAL,
    htbh    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    qx      REAL,
    qxdw    TEXT COLLATE NOCASE,
    skfs    TEXT COLLATE NOCASE,
    xslx    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE
);

-- write-off scratch lines of the document being edited
CREATE TABLE dd_bsmxbls (
    iid     INTEGER PRIMARY KEY AUTOINCREMENT,
    ddbh    TEXT COLLATE NOCASE,
    xsdh    TEXT COLLATE NOCASE,
    khbh    TEXT COLLATE NOCASE,
    khmc    TEXT COLLATE NOCASE,
    khdz    TEXT COLLATE NOCASE,
    khpyzjh TEXT COLLATE NOCASE,
    lxr     TEXT COLLATE NOCASE,
    lxdh    TEXT COLLATE NOCASE,
    ywy     TEXT COLLATE NOCASE,
    spbh    TEXT COLLATE NOCASE,
    spmc    TEXT COLLATE NOCASE,
    xhgg    TEXT COLLATE NOCASE,
    sppyzjh TEXT COLLATE NOCASE,
    dw      TEXT COLLATE NOCASE,
    sl      REAL,
    dj      REAL,
    je      REAL,
    czy     TEXT COLLATE NOCASE,
    drq     DATE,
    bzsm    TEXT COLLATE NOCASE,
    jhdj    REAL,
    htbh    TEXT COLLATE NOCASE,
    ddzt    TEXT COLLATE NOCASE DEFAULT '未打印',
    sfzx    BOOLEAN NOT NULL DEFAULT 0,
    scrq    DATE,
    yxrq    DATE,
    ph      TEXT COLLATE NOCASE,
    pzwh    TEXT COLLATE NOCASE,
    qx      REAL,
    qxdw    TEXT COLLATE NOCASE,
    skfs    TEXT COLLATE NOCASE,
    xslx    TEXT COLLATE NOCASE,
    ckmc    TEXT COLLATE NOCASE,
    zdjh    TEXT COLLATE NOCASE
);

-- purchase-sales-stock report work table (rebuilt on every run)
CREATE TABLE dd_jxcb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    spbh   TEXT COLLATE NOCASE,
    spmc   TEXT COLLATE NOCASE,
    xhgg   TEXT COLLATE NOCASE,
    dw     TEXT COLLATE NOCASE,
    ckmc   TEXT COLLATE NOCASE,
    qcsl   REAL,
    jhsl   REAL,
    jhthsl REAL,
    dbrksl REAL DEFAULT 0,
    cksl   REAL,
    ckthsl REAL,
    dbcksl REAL DEFAULT 0,
    bscksl REAL DEFAULT 0,
    kcsl   REAL,
    kcje   REAL
);

-- ======================================================================
-- 6. Finance and accounts
-- ======================================================================

-- payments received and made; qkdh = number of the document paid, bz = '应收款' / '应付款'
CREATE TABLE dd_hkb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    zddh TEXT COLLATE NOCASE,
    sgdh TEXT COLLATE NOCASE,
    qkdh TEXT COLLATE NOCASE,
    zy   TEXT COLLATE NOCASE,
    hkje REAL,
    djrq DATETIME,
    czy  TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    khmc TEXT COLLATE NOCASE,
    bz   TEXT COLLATE NOCASE,
    bzsm TEXT COLLATE NOCASE,
    khbh TEXT COLLATE NOCASE,
    skfs TEXT COLLATE NOCASE
);

-- descriptions learnt from payment entries
CREATE TABLE x_zyb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    zymc TEXT COLLATE NOCASE
);

-- print row of the receipt / payment voucher
CREATE TABLE x_hkdyb (
    drq  DATE,
    dwmc TEXT COLLATE NOCASE,
    skfs TEXT COLLATE NOCASE,
    je   REAL,
    jedx TEXT COLLATE NOCASE,
    zy   TEXT COLLATE NOCASE,
    czy  TEXT COLLATE NOCASE,
    cn   TEXT COLLATE NOCASE,
    djh  TEXT COLLATE NOCASE,
    gsmc TEXT COLLATE NOCASE,  -- the own company, as 公司信息设置 keeps it
    gsdz TEXT COLLATE NOCASE,
    gsdh TEXT COLLATE NOCASE
);

-- loan slips
CREATE TABLE x_jzd (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    djh  TEXT COLLATE NOCASE,
    dwmc TEXT COLLATE NOCASE,
    jbr  TEXT COLLATE NOCASE,
    jkr  TEXT COLLATE NOCASE,
    drq  DATE,
    je   REAL
);

-- print row of a loan slip
CREATE TABLE x_jzddy (
    dwmc TEXT COLLATE NOCASE,
    jbr  TEXT COLLATE NOCASE,
    jkr  TEXT COLLATE NOCASE,
    drq  DATE,
    jedx TEXT COLLATE NOCASE,
    djh  TEXT COLLATE NOCASE,
    gsmc TEXT COLLATE NOCASE,  -- the own company, as 公司信息设置 keeps it
    gsdz TEXT COLLATE NOCASE,
    gsdh TEXT COLLATE NOCASE
);

-- period statement lines of the last build
CREATE TABLE x_cwmxb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    dzlx   TEXT COLLATE NOCASE,  -- side: 应收款 (customers) or 应付款 (suppliers)
    khbh   TEXT COLLATE NOCASE,
    khmc   TEXT COLLATE NOCASE,
    drq    DATE,
    strdrq TEXT COLLATE NOCASE,
    djh    TEXT COLLATE NOCASE,
    spmc   TEXT COLLATE NOCASE,
    xhgg   TEXT COLLATE NOCASE,
    dw     TEXT COLLATE NOCASE,
    sl     REAL,
    dj     REAL,
    je     REAL,
    yfkje  REAL,
    qkje   REAL,
    ye     REAL,
    bzsm   TEXT COLLATE NOCASE,
    ksrq   DATE,
    jsrq   DATE,
    pxdrq  DATE,
    zdjh   TEXT COLLATE NOCASE
);

-- period statement summaries of the last build, one row per counterparty
CREATE TABLE x_cwhzb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    dzlx   TEXT COLLATE NOCASE,  -- side: 应收款 (customers) or 应付款 (suppliers)
    khbh   TEXT COLLATE NOCASE,
    khmc   TEXT COLLATE NOCASE,
    lxr    TEXT COLLATE NOCASE,
    lxdh   TEXT COLLATE NOCASE,
    czhm   TEXT COLLATE NOCASE,
    ksrq   DATE,
    jsrq   DATE,
    sqje   REAL,
    sqye   REAL,
    bqxsje REAL,
    bqfkje REAL,
    bqjyje REAL,
    ye     REAL,
    dzrq   DATE,
    zdr    TEXT COLLATE NOCASE,
    zdjh   TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE
);

-- saved period statement lines
CREATE TABLE x_cwmxb_bak (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    dzlx   TEXT COLLATE NOCASE,  -- side: 应收款 (customers) or 应付款 (suppliers)
    khbh   TEXT COLLATE NOCASE,
    khmc   TEXT COLLATE NOCASE,
    drq    DATE,
    strdrq TEXT COLLATE NOCASE,
    djh    TEXT COLLATE NOCASE,
    spmc   TEXT COLLATE NOCASE,
    xhgg   TEXT COLLATE NOCASE,
    dw     TEXT COLLATE NOCASE,
    sl     REAL,
    dj     REAL,
    je     REAL,
    yfkje  REAL,
    qkje   REAL,
    bzsm   TEXT COLLATE NOCASE,
    ksrq   DATE,
    jsrq   DATE,
    zdjh   TEXT COLLATE NOCASE,
    ye     REAL                  -- credit (余款), as the statement showed it
);

-- saved period statement summaries
CREATE TABLE x_cwhzb_bak (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    dzlx   TEXT COLLATE NOCASE,  -- side: 应收款 (customers) or 应付款 (suppliers)
    khbh   TEXT COLLATE NOCASE,
    khmc   TEXT COLLATE NOCASE,
    lxr    TEXT COLLATE NOCASE,
    lxdh   TEXT COLLATE NOCASE,
    czhm   TEXT COLLATE NOCASE,
    ksrq   DATE,
    jsrq   DATE,
    sqje   REAL,
    bqxsje REAL,
    bqfkje REAL,
    bqjyje REAL,
    dzrq   DATE,
    zdr    TEXT COLLATE NOCASE,
    zdjh   TEXT COLLATE NOCASE,
    bzsm   TEXT COLLATE NOCASE,
    sqye   REAL,                 -- opening credit (上期余款)
    ye     REAL                  -- closing credit (本账期余款)
);

-- ======================================================================
-- 7. Tables of the settings window's hidden groups
-- ======================================================================

-- payer accounts
CREATE TABLE x_yeb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    sfzx BOOLEAN NOT NULL DEFAULT 0,
    lxdh TEXT COLLATE NOCASE,
    yhmc TEXT COLLATE NOCASE
);

-- receipt methods
CREATE TABLE tb_skfsb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    skfs TEXT COLLATE NOCASE
);

-- output sizes
CREATE TABLE tb_ggb (
    iid  INTEGER PRIMARY KEY AUTOINCREMENT,
    ggmc TEXT COLLATE NOCASE
);

-- second operator list
CREATE TABLE tb_ygxxb (
    iid   INTEGER PRIMARY KEY AUTOINCREMENT,
    ygbh  TEXT COLLATE NOCASE,
    ygxm  TEXT COLLATE NOCASE,
    zw    TEXT COLLATE NOCASE,
    mm    TEXT COLLATE NOCASE,
    pyzjh TEXT COLLATE NOCASE,
    qxmc  TEXT COLLATE NOCASE
);

-- user organisation data (one row when filled)
CREATE TABLE tb_bgsxxb (
    bgsdz    TEXT COLLATE NOCASE,
    bgsdh    TEXT COLLATE NOCASE,
    bgsqq    TEXT COLLATE NOCASE,
    bgsemail TEXT COLLATE NOCASE,
    bgscz    TEXT COLLATE NOCASE
);

-- payer accounts with points
CREATE TABLE nh_khb (
    iid    INTEGER PRIMARY KEY AUTOINCREMENT,
    xm     TEXT COLLATE NOCASE,
    kh     TEXT COLLATE NOCASE,
    zhxh   TEXT COLLATE NOCASE,
    sqjf   REAL,
    bqjf   REAL,
    sqzrjf REAL,
    bqxhjf REAL,
    bqjljf REAL,
    bqtzjf REAL,
    ye     REAL,
    bz     TEXT COLLATE NOCASE,
    crbs   INTEGER,
    crje   REAL,
    zcbs   INTEGER,
    zcje   REAL
);

-- payer account movements
CREATE TABLE nh_mxb (
    kh TEXT COLLATE NOCASE
);

-- ======================================================================
-- 8. Print tables and lists no window uses
-- ======================================================================

-- voucher print row
CREATE TABLE w_djbdy (
    drq  DATE,
    dwmc TEXT COLLATE NOCASE,
    skfs TEXT COLLATE NOCASE,
    je   REAL,
    jedx TEXT COLLATE NOCASE,
    zy   TEXT COLLATE NOCASE,
    czy  TEXT COLLATE NOCASE,
    cn   TEXT COLLATE NOCASE,
    djh  TEXT COLLATE NOCASE
);

-- receipt print row
CREATE TABLE x_skdjbdy (
    drq  DATE,
    dwmc TEXT COLLATE NOCASE,
    skfs TEXT COLLATE NOCASE,
    je   REAL,
    jedx TEXT COLLATE NOCASE,
    zy   TEXT COLLATE NOCASE,
    czy  TEXT COLLATE NOCASE,
    cn   TEXT COLLATE NOCASE,
    djh  TEXT COLLATE NOCASE
);

-- debt print row
CREATE TABLE x_qkdjbdy (
    drq  DATE,
    dwmc TEXT COLLATE NOCASE,
    skfs TEXT COLLATE NOCASE,
    je   REAL,
    jedx TEXT COLLATE NOCASE,
    zy   TEXT COLLATE NOCASE,
    czy  TEXT COLLATE NOCASE,
    cn   TEXT COLLATE NOCASE,
    djh  TEXT COLLATE NOCASE
);

-- voucher print row
CREATE TABLE f_djbdy (
    drq  DATE,
    dwmc TEXT COLLATE NOCASE,
    skfs TEXT COLLATE NOCASE,
    je   REAL,
    jedx TEXT COLLATE NOCASE,
    zy   TEXT COLLATE NOCASE,
    czy  TEXT COLLATE NOCASE,
    cn   TEXT COLLATE NOCASE,
    djh  TEXT COLLATE NOCASE
);

-- account print row
CREATE TABLE x_zmbdy (
    drq  DATE,
    dwmc TEXT COLLATE NOCASE,
    skfs TEXT COLLATE NOCASE,
    je   REAL,
    jedx TEXT COLLATE NOCASE,
    zy   TEXT COLLATE NOCASE,
    czy  TEXT COLLATE NOCASE,
    cn   TEXT COLLATE NOCASE,
    djh  TEXT COLLATE NOCASE
);

-- counterparty print header
CREATE TABLE tb_dwb (
    dwbh TEXT COLLATE NOCASE,
    dwmc TEXT COLLATE NOCASE
);

-- counterparty print lines, linked by dwbh
CREATE TABLE tb_wlmxbdy (
    dwbh TEXT COLLATE NOCASE
);

-- description list print
CREATE TABLE f_zydjbdy (
    zymc TEXT COLLATE NOCASE
);

-- fee items
CREATE TABLE sfxmb (
    xmmc TEXT COLLATE NOCASE
);

-- ======================================================================
-- 9. Quotations, contracts, sales-order scratch lines (state marking only)
-- ======================================================================

-- quotation headers
CREATE TABLE dd_bjhzb (
    ddbh TEXT COLLATE NOCASE,
    ddzt TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- quotation lines
CREATE TABLE dd_bjmxb (
    ddbh TEXT COLLATE NOCASE,
    ddzt TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- quotation scratch lines
CREATE TABLE dd_bjmxbls (
    ddbh TEXT COLLATE NOCASE,
    ddzt TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- contract headers
CREATE TABLE dd_hthzb (
    ddbh TEXT COLLATE NOCASE,
    ddzt TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- contract lines
CREATE TABLE dd_htmxb (
    ddbh TEXT COLLATE NOCASE,
    ddzt TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- contract scratch lines
CREATE TABLE dd_htmxbls (
    ddbh TEXT COLLATE NOCASE,
    ddzt TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- sales-order scratch lines
CREATE TABLE dd_mxbls (
    ddbh TEXT COLLATE NOCASE,
    ddzt TEXT COLLATE NOCASE DEFAULT '未打印'
);

-- ======================================================================
-- Indexes for the lookups the program makes
-- ======================================================================

CREATE INDEX IF NOT EXISTS ix_yhqxb_loginuser ON yhqxb (loginuser);
CREATE INDEX IF NOT EXISTS ix_yhqxb_funcename ON yhqxb (funcename);
CREATE INDEX IF NOT EXISTS ix_scd_ownerename ON scd (ownerename);
CREATE INDEX IF NOT EXISTS ix_fcd_ownerename ON fcd (ownerename);
CREATE INDEX IF NOT EXISTS ix_jf_qyb_id ON jf_qyb (ID);
CREATE INDEX IF NOT EXISTS ix_jf_qyb_pid ON jf_qyb (PID);
CREATE INDEX IF NOT EXISTS ix_jf_qybgys_id ON jf_qybgys (ID);
CREATE INDEX IF NOT EXISTS ix_jf_qybgys_pid ON jf_qybgys (PID);
CREATE INDEX IF NOT EXISTS ix_jf_qybsp_id ON jf_qybsp (ID);
CREATE INDEX IF NOT EXISTS ix_jf_qybsp_pid ON jf_qybsp (PID);
CREATE INDEX IF NOT EXISTS ix_dd_fzb_bz_nr ON dd_fzb (bz, nr);
CREATE INDEX IF NOT EXISTS ix_tb_khb_zdjh ON tb_khb (zdjh);
CREATE INDEX IF NOT EXISTS ix_tb_khb_khbh ON tb_khb (khbh);
CREATE INDEX IF NOT EXISTS ix_tb_mxb_zdjh_ixh ON tb_mxb (zdjh, ixh);
CREATE INDEX IF NOT EXISTS ix_tb_mxb_khbh ON tb_mxb (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_khmcb_khbh ON dd_khmcb (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_khmcb_khmc ON dd_khmcb (khmc);
CREATE INDEX IF NOT EXISTS ix_dd_gysmcb_gysbh ON dd_gysmcb (gysbh);
CREATE INDEX IF NOT EXISTS ix_dd_gysmcb_gysmc ON dd_gysmcb (gysmc);
CREATE INDEX IF NOT EXISTS ix_dd_spmcb_spbh ON dd_spmcb (spbh);
CREATE INDEX IF NOT EXISTS ix_dd_spmcb_spmc ON dd_spmcb (spmc);
CREATE INDEX IF NOT EXISTS ix_dd_spmcb_price ON dd_spmcb (iid, spbh, jhdj);
CREATE INDEX IF NOT EXISTS ix_dd_sptpb_spbh ON dd_sptpb (spbh);
CREATE INDEX IF NOT EXISTS ix_dd_ywyb_xm ON dd_ywyb (xm);
CREATE INDEX IF NOT EXISTS ix_dd_rkhzb_ddbh ON dd_rkhzb (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_rkhzb_cgdh ON dd_rkhzb (cgdh);
CREATE INDEX IF NOT EXISTS ix_dd_rkhzb_khbh ON dd_rkhzb (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_rkhzb_drq ON dd_rkhzb (drq);
CREATE INDEX IF NOT EXISTS ix_dd_rkmxb_ddbh ON dd_rkmxb (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_rkmxb_drq ON dd_rkmxb (drq);
CREATE INDEX IF NOT EXISTS ix_dd_rkmxb_khbh_drq ON dd_rkmxb (khbh, drq, je);
CREATE INDEX IF NOT EXISTS ix_dd_rkhzbth_ddbh ON dd_rkhzbth (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_rkhzbth_cgdh ON dd_rkhzbth (cgdh);
CREATE INDEX IF NOT EXISTS ix_dd_rkhzbth_khbh ON dd_rkhzbth (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_rkmxbth_ddbh ON dd_rkmxbth (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_rkmxbth_khbh_drq ON dd_rkmxbth (khbh, drq, je);
CREATE INDEX IF NOT EXISTS ix_dd_ckhzb_xsdh ON dd_ckhzb (xsdh);
CREATE INDEX IF NOT EXISTS ix_dd_ckhzb_ddbh ON dd_ckhzb (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_ckhzb_khbh ON dd_ckhzb (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_ckhzb_drq ON dd_ckhzb (drq);
CREATE INDEX IF NOT EXISTS ix_dd_ckmxb_xsdh ON dd_ckmxb (xsdh);
-- Only the lines that name a sales order: the others would all share the
-- empty key and put every save's lines at random places in the index.
CREATE INDEX IF NOT EXISTS ix_dd_ckmxb_ddbh_spbh ON dd_ckmxb (ddbh, spbh) WHERE ddbh <> '';
-- A counterparty's lines by date, with their amounts: its period statement
-- reads one period's lines, not every line it ever had, and adds up what
-- came before the period from the index alone (so do the supplier lines'
-- and both sides' returns').
CREATE INDEX IF NOT EXISTS ix_dd_ckmxb_khbh_drq ON dd_ckmxb (khbh, drq, je);
CREATE INDEX IF NOT EXISTS ix_dd_ckmxb_drq ON dd_ckmxb (drq);
CREATE INDEX IF NOT EXISTS ix_dd_ckhzbth_xsdh ON dd_ckhzbth (xsdh);
CREATE INDEX IF NOT EXISTS ix_dd_ckhzbth_ddbh ON dd_ckhzbth (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_ckhzbth_khbh ON dd_ckhzbth (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_ckmxbth_xsdh ON dd_ckmxbth (xsdh);
CREATE INDEX IF NOT EXISTS ix_dd_ckmxbth_khbh_drq ON dd_ckmxbth (khbh, drq, je);
CREATE INDEX IF NOT EXISTS ix_j_ckb_khbh_spbh ON j_ckb (khbh, spbh);
CREATE INDEX IF NOT EXISTS ix_dd_fyb_khbh ON dd_fyb (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_fyb_ckmc_fysr ON dd_fyb (ckmc, fysr);
CREATE INDEX IF NOT EXISTS ix_dd_ckwjb_xsdh ON dd_ckwjb (xsdh);
CREATE INDEX IF NOT EXISTS ix_dd_ckmcb_ckmc ON dd_ckmcb (ckmc);
CREATE INDEX IF NOT EXISTS ix_dd_hzb_ddbh ON dd_hzb (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_hzb_khbh ON dd_hzb (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_mxb_ddbh_spbh ON dd_mxb (ddbh, spbh);
CREATE INDEX IF NOT EXISTS ix_dd_kcb_spbh_ckmc ON dd_kcb (spbh, ckmc);
CREATE INDEX IF NOT EXISTS ix_dd_kcb_ckmc ON dd_kcb (ckmc);
CREATE INDEX IF NOT EXISTS ix_dd_kcb_report ON dd_kcb (iid, spbh, ckmc, spmc, xhgg, dw, qcsl);
CREATE INDEX IF NOT EXISTS ix_dd_jyphb_spbh ON dd_jyphb (spbh);
CREATE INDEX IF NOT EXISTS ix_dd_cghzb_cgdh ON dd_cghzb (cgdh);
CREATE INDEX IF NOT EXISTS ix_dd_cghzb_khbh ON dd_cghzb (khbh);
CREATE INDEX IF NOT EXISTS ix_dd_cgmxb_cgdh ON dd_cgmxb (cgdh);
CREATE INDEX IF NOT EXISTS ix_dd_cgmxb_spbh ON dd_cgmxb (spbh);
CREATE INDEX IF NOT EXISTS ix_dd_cgwjb_cgdh ON dd_cgwjb (cgdh);
CREATE INDEX IF NOT EXISTS ix_dd_ckpdb_spbh ON dd_ckpdb (spbh);
CREATE INDEX IF NOT EXISTS ix_dd_dbhzb_djh ON dd_dbhzb (djh);
CREATE INDEX IF NOT EXISTS ix_dd_dbhzb_sqdh ON dd_dbhzb (sqdh);
CREATE INDEX IF NOT EXISTS ix_dd_dbmxb_djh ON dd_dbmxb (djh);
CREATE INDEX IF NOT EXISTS ix_dd_bshzb_xsdh ON dd_bshzb (xsdh);
CREATE INDEX IF NOT EXISTS ix_dd_bsmxb_xsdh ON dd_bsmxb (xsdh);
-- What each goods item moved in each warehouse over a period (the
-- purchase-sales-stock report): the line's keys, date, quantity and pieces
-- per box in one index, read without the lines themselves.
CREATE INDEX IF NOT EXISTS ix_dd_rkmxb_movement ON dd_rkmxb (spbh, ckmc, drq, sfzx, sl, zxs);
CREATE INDEX IF NOT EXISTS ix_dd_rkmxbth_movement ON dd_rkmxbth (spbh, ckmc, drq, sfzx, sl, zxs);
CREATE INDEX IF NOT EXISTS ix_dd_ckmxb_movement ON dd_ckmxb (spbh, ckmc, drq, sfzx, sl, zxs);
CREATE INDEX IF NOT EXISTS ix_dd_ckmxbth_movement ON dd_ckmxbth (spbh, ckmc, drq, sfzx, sl, zxs);
-- Lines written by an earlier version, which keep no pieces per box: empty
-- while only this version writes, so a start finds none at once.
CREATE INDEX IF NOT EXISTS ix_dd_rkmxb_nozxs ON dd_rkmxb (ddbh) WHERE zxs IS NULL;
CREATE INDEX IF NOT EXISTS ix_dd_rkmxbth_nozxs ON dd_rkmxbth (ddbh) WHERE zxs IS NULL;
CREATE INDEX IF NOT EXISTS ix_dd_ckmxb_nozxs ON dd_ckmxb (xsdh) WHERE zxs IS NULL;
CREATE INDEX IF NOT EXISTS ix_dd_ckmxbth_nozxs ON dd_ckmxbth (xsdh) WHERE zxs IS NULL;
CREATE INDEX IF NOT EXISTS ix_dd_cgmxb_nozxs ON dd_cgmxb (cgdh) WHERE zxs IS NULL;
CREATE INDEX IF NOT EXISTS ix_dd_bsmxb_movement ON dd_bsmxb (spbh, ckmc, drq, sl);
CREATE INDEX IF NOT EXISTS ix_dd_dbmxb_in ON dd_dbmxb (spbh, drckmc, drq, dbsl);
CREATE INDEX IF NOT EXISTS ix_dd_dbmxb_out ON dd_dbmxb (spbh, dcckmc, drq, dbsl);
CREATE INDEX IF NOT EXISTS ix_dd_rkmxbth_period ON dd_rkmxbth (drq, spbh, ckmc, sfzx, sl, zxs);
CREATE INDEX IF NOT EXISTS ix_dd_ckmxbth_period ON dd_ckmxbth (drq, spbh, ckmc, sfzx, sl, zxs);
CREATE INDEX IF NOT EXISTS ix_dd_bsmxb_period ON dd_bsmxb (drq, spbh, ckmc, sl);
CREATE INDEX IF NOT EXISTS ix_dd_dbmxb_period ON dd_dbmxb (drq, spbh, drckmc, dcckmc, dbsl);
CREATE INDEX IF NOT EXISTS ix_dd_hkb_zddh ON dd_hkb (zddh);
CREATE INDEX IF NOT EXISTS ix_dd_hkb_qkdh ON dd_hkb (qkdh);
-- A counterparty's receipts or payments by date, with their amounts: the
-- period statements read them from the index alone.
CREATE INDEX IF NOT EXISTS ix_dd_hkb_khbh_bz_djrq ON dd_hkb (khbh, bz, djrq, hkje);
CREATE INDEX IF NOT EXISTS ix_x_zyb_zymc ON x_zyb (zymc);
CREATE INDEX IF NOT EXISTS ix_x_jzd_djh ON x_jzd (djh);
CREATE INDEX IF NOT EXISTS ix_x_cwmxb_khbh ON x_cwmxb (khbh);
CREATE INDEX IF NOT EXISTS ix_x_cwhzb_khbh ON x_cwhzb (khbh);
CREATE INDEX IF NOT EXISTS ix_x_cwmxb_bak_khbh_ksrq_jsrq ON x_cwmxb_bak (khbh, ksrq, jsrq);
CREATE INDEX IF NOT EXISTS ix_x_cwhzb_bak_khbh_ksrq_jsrq ON x_cwhzb_bak (khbh, ksrq, jsrq);
CREATE INDEX IF NOT EXISTS ix_dd_bjhzb_ddbh ON dd_bjhzb (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_bjmxb_ddbh ON dd_bjmxb (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_hthzb_ddbh ON dd_hthzb (ddbh);
CREATE INDEX IF NOT EXISTS ix_dd_htmxb_ddbh ON dd_htmxb (ddbh);

-- ======================================================================
-- Rows the database ships with
-- ======================================================================

-- The built-in operator admin; its password is "1" (libsodium crypto_pwhash_str,
-- interactive limits). Change it after the first login.
INSERT INTO userk (dm, pd, userid, loginuser, grant1, ckmc)
VALUES ('admin', '$argon2id$v=19$m=65536,t=2,p=1$wmR/KHxDSimSn2n3LQ4Irw$G4YNTQEtzpefUiR9mDYKmANWXRXeGaLmD6on3ow+dkM', '001', '系统管理员', '所有', '');

-- Rights catalogue: main functions are the top-level menu items, sub-functions
-- every item under them (separators left out), named as the menu names them,
-- and the supplier statement, which only its navigation button opens, under
-- 仓库管理 beside the customer statement.
INSERT INTO fcd (ownerename, ownercname) VALUES ('m_jcsjgl', '基础数据管理');
INSERT INTO fcd (ownerename, ownercname) VALUES ('m_ddgl', '仓库管理');
INSERT INTO fcd (ownerename, ownercname) VALUES ('m_ddcx', '查询管理');
INSERT INTO fcd (ownerename, ownercname) VALUES ('m_xtwh', '系统维护管理');
INSERT INTO fcd (ownerename, ownercname) VALUES ('m_help', '帮助');
INSERT INTO fcd (ownerename, ownercname) VALUES ('N10', '退出管理');

INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_jcsjgl', 's_khgl', '客户管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_jcsjgl', 's_gysgl', '供应商管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_jcsjgl', 's_spsz', '商品资料设置');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_jcsjgl', 's_ywygl', '业务员管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_jcsjgl', 's_jcsz', '基础数据设置');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_jcsjgl', 'N24', '仓库名称设置');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N1', '进货入库管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 's_ckdgl', '销售出库单管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 's_cgddgl', '入库对帐单管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 's_xsddgl', '出库对帐单管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 's_yskgl', '销售应收款管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 's_yfkgl', '进货应付款管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 's_ckpl', '出库单批量操作管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N4', '入库单批量操作管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N3', '库存管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N16', '入库退货管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N17', '出库退货管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N26', '调拨管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N27', '申请单(请货单)');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N33', '报损出库管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N34', '年月日进销存表');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N20', '单个商品进销存明细表');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N55', '财务收支管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'N35', '财务收款对账管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddgl', 'spSkinButton7', '财务应付款对账');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_yskcx', '销售应收款查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_khqktj', '客户应收款统计');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_khqkcx', '客户收款明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_yfkcx', '采购应付款查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_qgystj', '采购欠供货商金额统计');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_qgyscx', '采购还款明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_ckhzcx', '销售出库汇总查询(利润查询)');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_khhz', '客户销售出库汇总');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_sphz', '商品销售出库汇总');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_ywyhz', '业务员销售汇总');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 's_khjsphz', '客户及商品销售汇总');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N99', '结算方式统计');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N18', '入库情况查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N19', '出库情况查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N28', '入库明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N29', '出库明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N30', '调拨明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N39', '入库情况明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N38', '出库情况明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_ddcx', 'N41', '销售退货明细查询');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_xtwh', 'N49', '操作员管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_xtwh', 'N50', '操作员授权管理');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_help', 'N12', '软件使用说明');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_help', 'N6', '在线帮助');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('m_help', 'N14', '数据备份与恢复');
INSERT INTO scd (ownerename, funcename, funccname) VALUES ('N10', 'N11', '退出');

-- admin holds every function of the catalogue.
INSERT INTO yhqxb (loginuser, funcename, funccname) SELECT 'admin', ownerename, ownercname FROM fcd;
INSERT INTO yhqxb (loginuser, funcename, funccname) SELECT 'admin', funcename, funccname FROM scd;

-- Own company data: one row, filled in from the settings window.
INSERT INTO dd_yfgsmcb (gsmc, gsdz, gsdh, gscz, gslxr, gskhyh, gszh, gssh) VALUES ('', '', '', '', '', '', '', '');

-- Points ratio: 1 point for every 10 of sales amount.
INSERT INTO dd_jfcsb (jfbl1, jfbl2) VALUES (10, 1);


-- The planner's statistics of a busy shop after ten years (ANALYZE over a generated
-- history: 100,000 documents, 1,000,000 lines, 20,000 goods), shipped so that from the
-- first day a save, delete or check reads a document by its number index rather than
-- every past line of the goods item or customer it names. Source numbers (ddbh, cgdh,
-- sqdh) are counted as filled in.
ANALYZE;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_bshzb', 'ix_dd_bshzb_xsdh', '2046 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_bsmxb', 'ix_dd_bsmxb_xsdh', '20453 10');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_cghzb', 'ix_dd_cghzb_cgdh', '5005 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_cghzb', 'ix_dd_cghzb_khbh', '5005 11');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_cgmxb', 'ix_dd_cgmxb_cgdh', '49951 10');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_cgmxb', 'ix_dd_cgmxb_spbh', '49951 3');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckhzb', 'ix_dd_ckhzb_ddbh', '45396 10');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckhzb', 'ix_dd_ckhzb_drq', '45396 13');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckhzb', 'ix_dd_ckhzb_khbh', '45396 23');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckhzb', 'ix_dd_ckhzb_xsdh', '45396 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckhzbth', 'ix_dd_ckhzbth_ddbh', '2952 2');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckhzbth', 'ix_dd_ckhzbth_khbh', '2952 2');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckhzbth', 'ix_dd_ckhzbth_xsdh', '2952 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxb', 'ix_dd_ckmxb_ddbh_spbh', '454327 10 2');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxb', 'ix_dd_ckmxb_drq', '454327 125');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxb', 'ix_dd_ckmxb_khbh_drq', '454327 228 11 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxb', 'ix_dd_ckmxb_xsdh', '454327 11');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxbth', 'ix_dd_ckmxbth_khbh_drq', '29358 20 10 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxbth', 'ix_dd_ckmxbth_xsdh', '29358 10');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_dbhzb', 'ix_dd_dbhzb_djh', '3031 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_dbhzb', 'ix_dd_dbhzb_sqdh', '3031 10');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_dbmxb', 'ix_dd_dbmxb_djh', '30146 10');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_gysmcb', 'ix_dd_gysmcb_gysbh', '500 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_gysmcb', 'ix_dd_gysmcb_gysmc', '500 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_hkb', 'ix_dd_hkb_khbh_bz_djrq', '59582 24 24 2 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_hkb', 'ix_dd_hkb_qkdh', '59582 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_hkb', 'ix_dd_hkb_zddh', '59582 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_jyphb', 'ix_dd_jyphb_spbh', '20000 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_kcb', 'ix_dd_kcb_ckmc', '100000 20000');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_kcb', 'ix_dd_kcb_report', '100000 1 1 1 1 1 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_kcb', 'ix_dd_kcb_spbh_ckmc', '100000 5 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_khmcb', 'ix_dd_khmcb_khbh', '2000 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_khmcb', 'ix_dd_khmcb_khmc', '2000 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkhzb', 'ix_dd_rkhzb_cgdh', '39654 10');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkhzb', 'ix_dd_rkhzb_ddbh', '39654 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkhzb', 'ix_dd_rkhzb_drq', '39654 11');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkhzb', 'ix_dd_rkhzb_khbh', '39654 80');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkhzbth', 'ix_dd_rkhzbth_cgdh', '1916 2');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkhzbth', 'ix_dd_rkhzbth_ddbh', '1916 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkhzbth', 'ix_dd_rkhzbth_khbh', '1916 4');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxb', 'ix_dd_rkmxb_ddbh', '396690 11');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxb', 'ix_dd_rkmxb_drq', '396690 109');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxb', 'ix_dd_rkmxb_khbh_drq', '396690 794 11 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxbth', 'ix_dd_rkmxbth_ddbh', '19238 11');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxbth', 'ix_dd_rkmxbth_khbh_drq', '19238 40 11 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_spmcb', 'ix_dd_spmcb_spbh', '20000 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_spmcb', 'ix_dd_spmcb_spmc', '20000 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_spmcb', 'ix_dd_spmcb_price', '20000 1 1 1');
-- The period indexes of the reports: a goods item's lines mostly sit in
-- one warehouse, so they narrow no further than the goods index, and a
-- document's own number stays the narrower key for saves and checks.
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxb', 'ix_dd_rkmxb_movement', '396690 20 20 1 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxbth', 'ix_dd_rkmxbth_movement', '19238 2 2 1 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxb', 'ix_dd_ckmxb_movement', '454327 23 23 1 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxbth', 'ix_dd_ckmxbth_movement', '29358 2 2 1 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_bsmxb', 'ix_dd_bsmxb_movement', '20453 2 2 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_dbmxb', 'ix_dd_dbmxb_in', '30146 2 2 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_dbmxb', 'ix_dd_dbmxb_out', '30146 2 2 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_rkmxbth', 'ix_dd_rkmxbth_period', '19238 10 2 2 1 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_ckmxbth', 'ix_dd_ckmxbth_period', '29358 10 2 2 1 1 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_bsmxb', 'ix_dd_bsmxb_period', '20453 10 2 2 1');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('dd_dbmxb', 'ix_dd_dbmxb_period', '30146 10 2 2 1 1');

-- The data's version mark: a new database holds its data as the program
-- now keeps it (Tdbhouse::bringSchemaUpToDate brings older ones up to it).
PRAGMA user_version = 2;

COMMIT;
