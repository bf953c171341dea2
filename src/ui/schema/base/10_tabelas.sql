-- Base tables of the user-interface framework.

-- Screen registry: one row per main-menu item (its component name is the permission key)
CREATE TABLE TELAS (
  CODIGO INTEGER NOT NULL,
  NIVEL SMALLINT,
  PAI SMALLINT,
  FLAG VARCHAR(1),
  TELA VARCHAR(100),
  NOME VARCHAR(100),
  GRUPO VARCHAR(100),
  CONSTRAINT PK_TELAS PRIMARY KEY (CODIGO)
);
