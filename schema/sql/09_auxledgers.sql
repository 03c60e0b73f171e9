-- Work tables of the auxiliary-ledger builders, the exchange rates they convert
-- with, and the journal and application columns they read. Every column of a work
-- table is NULL by default: a kind of row leaves unset what it does not write.

CREATE TABLE AUX_MAYORES (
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
  Secuencia              INT DEFAULT NULL
);
CREATE INDEX IX_AUX_MAYORES_USUARIO ON AUX_MAYORES (Usuario);

-- One row per rate set; a journal line names its row in ID_Cotiz. MONEDAn is the
-- rate of currency n.
CREATE TABLE TA_COTIZACION (
  ID       INT NOT NULL PRIMARY KEY,
  MONEDA1  FLOAT,
  MONEDA2  FLOAT,
  MONEDA3  FLOAT,
  MONEDA4  FLOAT,
  MONEDA5  FLOAT
);

ALTER TABLE MV_ASIENTOS ADD COLUMN ID_Cotiz INT;
ALTER TABLE MV_ASIENTOS ADD COLUMN Vencimiento DATETIME TEXT COLLATE FECHA;
ALTER TABLE MV_ASIENTOS ADD COLUMN NroComprobanteBancario VARCHAR(30) COLLATE TEXTO;
ALTER TABLE MV_ASIENTOS ADD COLUMN OrdenDeCompra VARCHAR(30) COLLATE TEXTO;
ALTER TABLE MV_ASIENTOS ADD COLUMN IdVendedor VARCHAR(10) COLLATE TEXTO;
-- The builders read one account's lines at a time, by date; the sums they ask for
-- are answered from the index alone.
CREATE INDEX IX_MV_ASIENTOS_CUENTA_FECHA ON MV_ASIENTOS (CUENTA, FECHA, ESRESUMEN, "DEBE-HABER", IMPORTE);

-- The voucher an application settled.
ALTER TABLE MV_APLICACION ADD COLUMN TCO_ORIGEN VARCHAR(4) COLLATE TEXTO;
ALTER TABLE MV_APLICACION ADD COLUMN SUCURSAL_ORIGEN VARCHAR(4) COLLATE TEXTO;
ALTER TABLE MV_APLICACION ADD COLUMN NUMERO_ORIGEN VARCHAR(8) COLLATE TEXTO;
ALTER TABLE MV_APLICACION ADD COLUMN LETRA_ORIGEN CHAR(1) COLLATE TEXTO;
CREATE INDEX IX_MV_APLICACION_COMPROBANTE ON MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA);

-- On the suite's server this view leaves out the applications of delivery notes;
-- the embedded database cannot tell them apart, so it lists every application.
CREATE VIEW V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS AS
  SELECT ID, CUENTA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE,
         TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN
  FROM MV_APLICACION;

-- Monthly balances per adjustable account, per user. Mes is NULL on the opening
-- and zero rows of an account; the month rows carry 1 to 12.
CREATE TABLE AUX_SALDOSMENSUALES (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  Usuario       VARCHAR(50) COLLATE TEXTO DEFAULT NULL,
  Cuenta        VARCHAR(20) COLLATE TEXTO DEFAULT NULL,
  Anio          INT DEFAULT NULL,
  Mes           INT DEFAULT NULL,
  Saldo         MONEY DEFAULT NULL,
  SaldoAjustado MONEY DEFAULT NULL,
  Diferencia    MONEY DEFAULT NULL
);
CREATE INDEX IX_AUX_SALDOSMENSUALES_USUARIO ON AUX_SALDOSMENSUALES (Usuario);
-- One row per journal line and cost centre, kept by the suite; this program only
-- reads it, by cost centre and fiscal year.
CREATE TABLE IF NOT EXISTS MV_ASIENTOSCCOSTO (
  ID               INTEGER PRIMARY KEY AUTOINCREMENT,
  CCOSTO           VARCHAR(4)   COLLATE TEXTO,
  PERIODO          VARCHAR(4)   COLLATE TEXTO,
  CUENTA           VARCHAR(20)  COLLATE TEXTO,
  FECHA            DATETIME TEXT COLLATE FECHA,
  "NUMERO ASIENTO" INT,
  Secuencia        INT,
  Tipo_Reg         CHAR(4)      COLLATE TEXTO,
  Mes_Operativo    INT,
  "DEBE-HABER"     CHAR(1)      COLLATE TEXTO,
  IMPORTE          MONEY
);
CREATE INDEX IX_MV_ASIENTOSCCOSTO_CCOSTO ON MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA);
-- The cost-centre ledger compares code and fiscal year trimmed: this index answers
-- those comparisons as the engine writes them.
CREATE INDEX IX_MV_ASIENTOSCCOSTO_RECORTADO ON MV_ASIENTOSCCOSTO
  (LTRIM(RTRIM(CCOSTO)) COLLATE TEXTO, LTRIM(RTRIM(PERIODO)) COLLATE TEXTO);

-- Each run deletes and writes one user's subledger rows.
CREATE INDEX IX_AUX_SUBDIARIOS_USUARIO ON AUX_SUBDIARIOS (Usuario);
