-- The last run of each work table per user. A builder marks its run begun in the
-- same transaction that deletes the user's earlier rows, and complete only once
-- its last row is written, so a run that a crash or a kill cut short is never
-- taken for a whole one. Report templates keep reading the work tables as they are.
CREATE TABLE AUX_CORRIDAS (
  Tabla       VARCHAR(30) COLLATE TEXTO NOT NULL,
  Usuario     VARCHAR(50) COLLATE TEXTO NOT NULL,
  Completa    INT NOT NULL DEFAULT 0,
  Inicio      DATETIME TEXT COLLATE FECHA DEFAULT NULL,
  Fin         DATETIME TEXT COLLATE FECHA DEFAULT NULL,
  PRIMARY KEY (Tabla, Usuario)
);
