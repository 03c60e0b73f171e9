-- Documents linked to a fiscal year's published statements, and the one grouping
-- of accounts of the database with the balances it was saved with.
CREATE TABLE TA_PUBLICACIONES (
  EJERCICIO   INT,
  REFERENCIA  VARCHAR(255) COLLATE TEXTO,
  ARCHIVO     VARCHAR(255) COLLATE TEXTO
);

CREATE TABLE AUX_TOTALES (
  DESCRIPCION  VARCHAR(60) COLLATE TEXTO
);

CREATE TABLE AUX_TOTALES_DET (
  NOMBRE_GRUPO  VARCHAR(60) COLLATE TEXTO,
  CUENTA        VARCHAR(20) COLLATE TEXTO,
  SALDO         MONEY
);
