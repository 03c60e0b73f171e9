-- The work tables' length checks again, as the file should have had them from the
-- step that made them: a file built through the program's connection got each
-- CAST(x AS BLOB) turned into a call the engine does not know, and every row
-- written to these tables was refused. Rebuilding the tables with their rows
-- gives every file, however it was made, the checks the engine runs itself.
CREATE TABLE AUX_MAYORES_NUEVA (
  ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
  Usuario                VARCHAR(50)  COLLATE TEXTO DEFAULT NULL,
  CUENTA                 VARCHAR(20)  COLLATE TEXTO DEFAULT NULL,
  Saldo_Anterior         MONEY DEFAULT NULL,
  Saldo_Periodo          MONEY DEFAULT NULL,
  Saldo_Actual           MONEY DEFAULT NULL,
  SALDO_PARCIAL          MONEY DEFAULT NULL,
  TituloCopiador         VARCHAR(4)   COLLATE TEXTO DEFAULT NULL,
  "Importe-Debe"         MONEY DEFAULT NULL,
  "Importe-Haber"        MONEY DEFAULT NULL,
  "NUMERO ASIENTO"       INT DEFAULT NULL,
  Fecha                  DATETIME TEXT COLLATE FECHA DEFAULT NULL,
  Detalle                VARCHAR(100) COLLATE TEXTO DEFAULT NULL,
  TC                     VARCHAR(4)   COLLATE TEXTO DEFAULT NULL,
  SUCURSAL               VARCHAR(4)   COLLATE TEXTO DEFAULT NULL,
  NUMERO                 VARCHAR(8)   COLLATE TEXTO DEFAULT NULL,
  Letra                  CHAR(1)      COLLATE TEXTO DEFAULT NULL,
  NroComprobanteBancario VARCHAR(30)  COLLATE TEXTO DEFAULT NULL,
  OrdenDeCompra          VARCHAR(30)  COLLATE TEXTO DEFAULT NULL,
  IdVendedor             VARCHAR(10)  COLLATE TEXTO DEFAULT NULL,
  Tipo_Reg               CHAR(4)      COLLATE TEXTO DEFAULT NULL,
  vencimiento            DATETIME TEXT COLLATE FECHA DEFAULT NULL,
  ConVto                 CHAR(1)      COLLATE TEXTO DEFAULT NULL,
  AP_TCO                 VARCHAR(4)   COLLATE TEXTO DEFAULT NULL,
  AP_SUCURSAL            VARCHAR(4)   COLLATE TEXTO DEFAULT NULL,
  AP_NUMERO              VARCHAR(8)   COLLATE TEXTO DEFAULT NULL,
  AP_LETRA               CHAR(1)      COLLATE TEXTO DEFAULT NULL,
  CCosto                 CHAR(4)      COLLATE TEXTO DEFAULT NULL,
  Secuencia              INT DEFAULT NULL,
  CONSTRAINT velmar_largo CHECK (NOT (
    (length(CAST(Usuario AS BLOB)) > 50 AND length(rtrim(Usuario, ' ')) > 50)
    OR (length(CAST(CUENTA AS BLOB)) > 20 AND length(rtrim(CUENTA, ' ')) > 20)
    OR (length(CAST(TituloCopiador AS BLOB)) > 4 AND length(rtrim(TituloCopiador, ' ')) > 4)
    OR (length(CAST(Detalle AS BLOB)) > 100 AND length(rtrim(Detalle, ' ')) > 100)
    OR (length(CAST(TC AS BLOB)) > 4 AND length(rtrim(TC, ' ')) > 4)
    OR (length(CAST(SUCURSAL AS BLOB)) > 4 AND length(rtrim(SUCURSAL, ' ')) > 4)
    OR (length(CAST(NUMERO AS BLOB)) > 8 AND length(rtrim(NUMERO, ' ')) > 8)
    OR (length(CAST(Letra AS BLOB)) > 1 AND length(rtrim(Letra, ' ')) > 1)
    OR (length(CAST(NroComprobanteBancario AS BLOB)) > 30 AND length(rtrim(NroComprobanteBancario, ' ')) > 30)
    OR (length(CAST(OrdenDeCompra AS BLOB)) > 30 AND length(rtrim(OrdenDeCompra, ' ')) > 30)
    OR (length(CAST(IdVendedor AS BLOB)) > 10 AND length(rtrim(IdVendedor, ' ')) > 10)
    OR (length(CAST(Tipo_Reg AS BLOB)) > 4 AND length(rtrim(Tipo_Reg, ' ')) > 4)
    OR (length(CAST(ConVto AS BLOB)) > 1 AND length(rtrim(ConVto, ' ')) > 1)
    OR (length(CAST(AP_TCO AS BLOB)) > 4 AND length(rtrim(AP_TCO, ' ')) > 4)
    OR (length(CAST(AP_SUCURSAL AS BLOB)) > 4 AND length(rtrim(AP_SUCURSAL, ' ')) > 4)
    OR (length(CAST(AP_NUMERO AS BLOB)) > 8 AND length(rtrim(AP_NUMERO, ' ')) > 8)
    OR (length(CAST(AP_LETRA AS BLOB)) > 1 AND length(rtrim(AP_LETRA, ' ')) > 1)
    OR (length(CAST(CCosto AS BLOB)) > 4 AND length(rtrim(CCosto, ' ')) > 4)))
);
INSERT INTO AUX_MAYORES_NUEVA SELECT * FROM AUX_MAYORES;
DROP TABLE AUX_MAYORES;
ALTER TABLE AUX_MAYORES_NUEVA RENAME TO AUX_MAYORES;
CREATE INDEX IX_AUX_MAYORES_USUARIO ON AUX_MAYORES (Usuario);

CREATE TABLE AUX_SUBDIARIOS_NUEVA (
  ID               INTEGER PRIMARY KEY AUTOINCREMENT,
  Usuario          VARCHAR(50)  COLLATE TEXTO,
  Periodo          INT,
  Mes_Operativo    INT,
  "numero asiento" INT,
  fecha            DATETIME TEXT COLLATE FECHA,
  TC               VARCHAR(4)   COLLATE TEXTO,
  Sucursal         VARCHAR(4)   COLLATE TEXTO,
  Numero           VARCHAR(8)   COLLATE TEXTO,
  letra            CHAR(1)      COLLATE TEXTO,
  Cabimporte       MONEY,
  cuenta_D         VARCHAR(20)  COLLATE TEXTO,
  descripcion_D    VARCHAR(60)  COLLATE TEXTO,
  importe_D        MONEY,
  Concepto         VARCHAR(100) COLLATE TEXTO,
  cuenta_H         VARCHAR(20)  COLLATE TEXTO,
  descripcion_H    VARCHAR(60)  COLLATE TEXTO,
  importe_H        MONEY,
  CONSTRAINT velmar_largo CHECK (NOT (
    (length(CAST(Usuario AS BLOB)) > 50 AND length(rtrim(Usuario, ' ')) > 50)
    OR (length(CAST(TC AS BLOB)) > 4 AND length(rtrim(TC, ' ')) > 4)
    OR (length(CAST(Sucursal AS BLOB)) > 4 AND length(rtrim(Sucursal, ' ')) > 4)
    OR (length(CAST(Numero AS BLOB)) > 8 AND length(rtrim(Numero, ' ')) > 8)
    OR (length(CAST(letra AS BLOB)) > 1 AND length(rtrim(letra, ' ')) > 1)
    OR (length(CAST(cuenta_D AS BLOB)) > 20 AND length(rtrim(cuenta_D, ' ')) > 20)
    OR (length(CAST(descripcion_D AS BLOB)) > 60 AND length(rtrim(descripcion_D, ' ')) > 60)
    OR (length(CAST(Concepto AS BLOB)) > 100 AND length(rtrim(Concepto, ' ')) > 100)
    OR (length(CAST(cuenta_H AS BLOB)) > 20 AND length(rtrim(cuenta_H, ' ')) > 20)
    OR (length(CAST(descripcion_H AS BLOB)) > 60 AND length(rtrim(descripcion_H, ' ')) > 60)))
);
INSERT INTO AUX_SUBDIARIOS_NUEVA SELECT * FROM AUX_SUBDIARIOS;
DROP TABLE AUX_SUBDIARIOS;
ALTER TABLE AUX_SUBDIARIOS_NUEVA RENAME TO AUX_SUBDIARIOS;
CREATE INDEX IX_AUX_SUBDIARIOS_USUARIO ON AUX_SUBDIARIOS (Usuario);
