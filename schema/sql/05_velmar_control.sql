-- The control rows carry the definition's code, names and account whole, as wide as
-- the definition tables hold them: a value cut to a narrower width would match
-- another account's row (two codes alike in their first 15 characters). The table
-- only holds the rows of the last rebuild, so it is made again empty.
DROP TABLE IF EXISTS MA_VELM_CONTROL;
CREATE TABLE MA_VELM_CONTROL (
  ID                INTEGER PRIMARY KEY AUTOINCREMENT,
  CODIGO_VELM       VARCHAR(10) COLLATE TEXTO,
  NOMBRE_GRUPO      VARCHAR(60) COLLATE TEXTO,
  NOMBRE_SUBGRUPO   VARCHAR(60) COLLATE TEXTO,
  PERIODO           VARCHAR(7)  COLLATE TEXTO,
  CUENTA            VARCHAR(20) COLLATE TEXTO,
  MES_OPERATIVO     INT,
  "NUMERO ASIENTO"  INT,
  FECHA             DATETIME TEXT    COLLATE FECHA,
  TIPO_REG          CHAR(4)     COLLATE TEXTO,
  IMPORTE           MONEY NOT NULL DEFAULT 0,
  Importe_Dif       MONEY,
  "DEBE-HABER"      CHAR(1)     COLLATE TEXTO
);
CREATE INDEX IX_MA_VELM_CONTROL ON MA_VELM_CONTROL (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO);
