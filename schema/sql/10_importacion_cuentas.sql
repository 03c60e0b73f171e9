-- Account-import masks: how a text file of accounts is laid out, which of its fields
-- hold the code, description, CUIT and VAT condition, and how its VAT-condition
-- values map onto the system's. The save rewrites a mask's structure and equivalence
-- rows with its header in one transaction, keyed by the mask's name.
-- TA_CONDIVA is the suite's list of VAT conditions the equivalences point at.

CREATE TABLE IF NOT EXISTS TA_CONDIVA (
  CODIGO       VARCHAR(4)  COLLATE TEXTO PRIMARY KEY,
  DESCRIPCION  VARCHAR(50) COLLATE TEXTO
);

INSERT OR IGNORE INTO TA_CONDIVA (CODIGO, DESCRIPCION) VALUES
  ('   1', 'RESPONSABLE INSCRIPTO'),
  ('   2', 'RESPONSABLE NO INSCRIPTO'),
  ('   3', 'EXENTO'),
  ('   4', 'CONSUMIDOR FINAL'),
  ('   5', 'MONOTRIBUTO');

CREATE TABLE TA_IMPORTACUENTAS (
  nombre             VARCHAR(50)  COLLATE TEXTO,
  CUENTA             VARCHAR(15)  COLLATE TEXTO,
  Tipo_Archivo       CHAR(1)      COLLATE TEXTO,
  Separador          VARCHAR(10)  COLLATE TEXTO,
  Calificador        VARCHAR(5)   COLLATE TEXTO,
  CAMPO_CODIGO       VARCHAR(100) COLLATE TEXTO,
  CAMPO_DESCRIPCION  VARCHAR(100) COLLATE TEXTO,
  CAMPO_CUIT         VARCHAR(100) COLLATE TEXTO,
  CAMPO_CONDIVA      VARCHAR(100) COLLATE TEXTO
);

CREATE TABLE TA_IMPORTACUENTASDETALLE (
  Nombre        VARCHAR(50)  COLLATE TEXTO,
  Nombre_CAMPO  VARCHAR(100) COLLATE TEXTO,
  Longitud      VARCHAR(8)   COLLATE TEXTO,
  Secuencia     INT
);

CREATE TABLE EQ_CONDIVA_IMPORTACION (
  Nombre          VARCHAR(50)  COLLATE TEXTO,
  Codigo_Origen   VARCHAR(100) COLLATE TEXTO,
  CODIGO_SISTEMA  VARCHAR(4)   COLLATE TEXTO
);
