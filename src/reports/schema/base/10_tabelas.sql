-- Reports: work table of the printed ABC curve.

-- The printed ABC curve's ranking of one run: share and class of each product sold.
CREATE TABLE CURVA_ABC (
  ID_PRODUTO  INTEGER NOT NULL,
  QTD         NUMERIC(18,2),
  TOTAL       NUMERIC(18,2),
  PERCENTUAL  NUMERIC(18,2),
  CURVA       VARCHAR(1),
  FKEMPRESA   INTEGER,
  CONSTRAINT PK_CURVA_ABC PRIMARY KEY (ID_PRODUTO)
);
