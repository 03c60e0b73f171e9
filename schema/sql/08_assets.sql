-- Fixed assets: the asset register's columns the calculation sheet reads, the monthly
-- adjustment indexes and the stored calculation rows.
--
-- MA_BIENES and MA_BIENES_NOVEDADES exist in every company file since the first
-- release; their columns are added in place so an existing file keeps its rows.
ALTER TABLE MA_BIENES ADD COLUMN CUENTA_CONTABLE VARCHAR(20) COLLATE TEXTO;
ALTER TABLE MA_BIENES ADD COLUMN Cuenta_Ejercicio VARCHAR(20) COLLATE TEXTO;
ALTER TABLE MA_BIENES ADD COLUMN Cuenta_Acumulada VARCHAR(20) COLLATE TEXTO;
ALTER TABLE MA_BIENES ADD COLUMN Fecha_Compra DATETIME TEXT COLLATE FECHA;
ALTER TABLE MA_BIENES ADD COLUMN Porcentaje FLOAT;
ALTER TABLE MA_BIENES ADD COLUMN PERIODO INT;
ALTER TABLE MA_BIENES ADD COLUMN importe MONEY;
ALTER TABLE MA_BIENES ADD COLUMN COSTO MONEY;
ALTER TABLE MA_BIENES ADD COLUMN Vida_Util INT;
ALTER TABLE MA_BIENES ADD COLUMN Valor_Recupero MONEY;
ALTER TABLE MA_BIENES ADD COLUMN Fecha_Baja DATETIME TEXT COLLATE FECHA;
CREATE INDEX IX_MA_BIENES_CUENTA ON MA_BIENES (CUENTA_CONTABLE, CODIGO);

ALTER TABLE MA_BIENES_NOVEDADES ADD COLUMN Porcentaje FLOAT;
ALTER TABLE MA_BIENES_NOVEDADES ADD COLUMN COSTO MONEY;
ALTER TABLE MA_BIENES_NOVEDADES ADD COLUMN FECHA DATETIME TEXT COLLATE FECHA;
ALTER TABLE MA_BIENES_NOVEDADES ADD COLUMN PERIODO INT;

-- Monthly values of the price-index series, one row per month and year. Two readers
-- name the series differently: the fixed-asset sheet reads IMPORTE1..IMPORTE4, the
-- auxiliary-ledger adjustment reads INDICE1..INDICE4. Each value is stored once, in
-- INDICEn; IMPORTEn is a generated column that reads it, so the two can never
-- disagree. Rows are written through INDICEn (a generated column takes no value).
-- An account's series beyond 4 names no column.
CREATE TABLE IF NOT EXISTS MA_INDAJUSTE (
  MES       INT NOT NULL,
  [AÑO]     INT NOT NULL,
  INDICE1   FLOAT,
  INDICE2   FLOAT,
  INDICE3   FLOAT,
  INDICE4   FLOAT,
  IMPORTE1  FLOAT GENERATED ALWAYS AS (INDICE1) VIRTUAL,
  IMPORTE2  FLOAT GENERATED ALWAYS AS (INDICE2) VIRTUAL,
  IMPORTE3  FLOAT GENERATED ALWAYS AS (INDICE3) VIRTUAL,
  IMPORTE4  FLOAT GENERATED ALWAYS AS (INDICE4) VIRTUAL,
  PRIMARY KEY ([AÑO], MES)
);

-- One row per sheet row of a posted calculation; a sheet is CODIGO (the asset) and
-- ID (its improvement, 0 for the asset itself), one row per fiscal year.
CREATE TABLE IF NOT EXISTS MV_CALCULO_BIENES (
  CODIGO              INT NOT NULL,
  ID                  INT NOT NULL DEFAULT 0,
  CUENTA              VARCHAR(20) COLLATE TEXTO,
  PERIODO             INT NOT NULL,
  FECHA_CIERRE        DATETIME TEXT COLLATE FECHA,
  PERIODO_DE_CALCULO  VARCHAR(4) COLLATE TEXTO NOT NULL,
  COSTO               MONEY,
  COEFICIENTE         MONEY,
  CA_VC               MONEY,
  Valor_Recupero      MONEY,
  PORCENTAJE_DEP      MONEY,
  DEP_EJERCICIO       MONEY,
  DEP_ACUMULADA       MONEY,
  DEP_AJUSTADA        MONEY,
  DIF_DEP_AJUSTADA    MONEY,
  IDCONTROL           INT,
  PRIMARY KEY (CODIGO, ID, PERIODO)
);
