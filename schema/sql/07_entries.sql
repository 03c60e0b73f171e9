-- Voucher numbering of the other modules of the suite and the subledger report's
-- work table. Their rows are written by other programs; the journal-entry services
-- read them, remove voucher-control rows and fill the work table.

-- Receipt books of each voucher type, per business unit.
CREATE TABLE IF NOT EXISTS V_TA_CPTE (
  CODIGO             CHAR(4)     COLLATE TEXTO NOT NULL,
  UNEGOCIO           CHAR(4)     COLLATE TEXTO NOT NULL DEFAULT '   1',
  TALONARIO          INT NOT NULL DEFAULT 1,
  DESCRIPCION        VARCHAR(50) COLLATE TEXTO,
  Externo            BIT,
  Letras             VARCHAR(10) COLLATE TEXTO,
  ModificaNumeracion VARCHAR(10) COLLATE TEXTO,
  A_SUC_DEFAULT INT, A_ULTIMO_NRO INT, A_NRO_HASTA INT, VenceA VARCHAR(10) COLLATE TEXTO,
  B_SUC_DEFAULT INT, B_ULTIMO_NRO INT, B_NRO_HASTA INT, VenceB VARCHAR(10) COLLATE TEXTO,
  C_SUC_DEFAULT INT, C_ULTIMO_NRO INT, C_NRO_HASTA INT, VenceC VARCHAR(10) COLLATE TEXTO,
  E_SUC_DEFAULT INT, E_ULTIMO_NRO INT, E_NRO_HASTA INT, VenceE VARCHAR(10) COLLATE TEXTO,
  M_SUC_DEFAULT INT, M_ULTIMO_NRO INT, M_NRO_HASTA INT, VenceM VARCHAR(10) COLLATE TEXTO,
  R_SUC_DEFAULT INT, R_ULTIMO_NRO INT, R_NRO_HASTA INT, VenceR VARCHAR(10) COLLATE TEXTO,
  X_SUC_DEFAULT INT, X_ULTIMO_NRO INT, X_NRO_HASTA INT, VenceX VARCHAR(10) COLLATE TEXTO,
  PRIMARY KEY (CODIGO, UNEGOCIO, TALONARIO)
);

-- Voucher headers of the purchases and sales modules.
CREATE TABLE IF NOT EXISTS C_MV_CPTE (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  TC             VARCHAR(4)  COLLATE TEXTO NOT NULL,
  IDCOMPROBANTE  VARCHAR(13) COLLATE TEXTO NOT NULL,
  NUMERO         VARCHAR(13) COLLATE TEXTO
);

CREATE TABLE IF NOT EXISTS V_MV_CPTE (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  TC             VARCHAR(4)  COLLATE TEXTO NOT NULL,
  IDCOMPROBANTE  VARCHAR(13) COLLATE TEXTO NOT NULL
);

-- Voucher-control rows of the sales module.
CREATE TABLE IF NOT EXISTS V_MV_CTROL_CPTE (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  TC        VARCHAR(4) COLLATE TEXTO NOT NULL,
  SUCURSAL  VARCHAR(4) COLLATE TEXTO NOT NULL,
  NUMERO    VARCHAR(8) COLLATE TEXTO NOT NULL,
  LETRA     CHAR(1)    COLLATE TEXTO NOT NULL
);

-- Two-column subledger journal, one set of rows per user, read by a report.
CREATE TABLE IF NOT EXISTS AUX_SUBDIARIOS (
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
  importe_H        MONEY
);
