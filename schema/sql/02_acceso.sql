-- Users, their rights to the suite's programs, the access log and the log of
-- failed statement batches.

CREATE TABLE TA_USUARIOS (
  NOMBRE         VARCHAR(30) COLLATE TEXTO NOT NULL PRIMARY KEY,
  NOMBRE_COMPLETO VARCHAR(60) COLLATE TEXTO,
  Administrador  INT NOT NULL DEFAULT 0,
  UNegocio       CHAR(4)     COLLATE TEXTO DEFAULT '   1'
);

-- The suite's menu: one row per task and the program it runs.
CREATE TABLE TA_MENU (
  Clave    VARCHAR(20)  COLLATE TEXTO NOT NULL PRIMARY KEY,
  Proceso  VARCHAR(255) COLLATE TEXTO,
  Nombre   VARCHAR(60)  COLLATE TEXTO
);

-- Which user may run which task.
CREATE TABLE TA_TAREAS (
  USUARIO  VARCHAR(30) COLLATE TEXTO NOT NULL,
  TAREA    VARCHAR(20) COLLATE TEXTO NOT NULL,
  PRIMARY KEY (USUARIO, TAREA)
);

CREATE TABLE Control_Acceso (
  id             INTEGER PRIMARY KEY AUTOINCREMENT,
  Maquina        VARCHAR(50)  COLLATE TEXTO,
  Usuario        VARCHAR(50)  COLLATE TEXTO,
  Formulario     VARCHAR(50)  COLLATE TEXTO,
  Tarea          VARCHAR(60)  COLLATE TEXTO,
  Ingreso        VARCHAR(20)  COLLATE TEXTO,
  Egreso         VARCHAR(20)  COLLATE TEXTO,
  NombreUsuario  VARCHAR(50)  COLLATE TEXTO
);

CREATE TABLE AUX_ERR (
  ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  Proceso      VARCHAR(50)  COLLATE TEXTO,
  fecha        VARCHAR(20)  COLLATE TEXTO,
  Error        INT,
  Descripcion  VARCHAR(250) COLLATE TEXTO,
  SQL          TEXT         COLLATE TEXTO,
  Pc           VARCHAR(50)  COLLATE TEXTO,
  Usuario      VARCHAR(50)  COLLATE TEXTO
);

-- Stock shortages reported from an article lookup (F12 in the lookup list).
CREATE TABLE V_MV_FALTANTES (
  ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  FechaHora    VARCHAR(30)  COLLATE TEXTO,
  IdArticulo   VARCHAR(25)  COLLATE TEXTO,
  Descripcion  VARCHAR(100) COLLATE TEXTO,
  Usuario      VARCHAR(50)  COLLATE TEXTO
);
