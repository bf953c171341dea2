-- Base schema of the sale closing: payment lines of a sale and the money
-- movements of a cash register's shift. Later columns come from the book.

-- Payment lines: one row per payment method used in a sale, with the card
-- transaction data written by the TEF and the card service.
CREATE TABLE VENDAS_FPG (
    CODIGO                  INTEGER NOT NULL,
    VENDAS_MASTER           INTEGER NOT NULL,
    ID_FORMA                INTEGER,
    TIPO                    CHAR(1),
    VALOR                   NUMERIC(18,2),
    TROCO                   NUMERIC(18,4),
    FK_USUARIO              INTEGER,
    SITUACAO                CHAR(1),
    FEZ_TEF                 CHAR(1),
    INDICE                  VARCHAR(10),
    NSU                     VARCHAR(50),
    REDE                    VARCHAR(50),
    REDECNPJ                VARCHAR(50),
    REDECOD                 VARCHAR(50),
    BANDEIRA                VARCHAR(50),
    CODIGOAUTORIZACAO       VARCHAR(60),
    BIN                     VARCHAR(20),
    DONOCARTAO              VARCHAR(100),
    DATAEXPIRACAO           VARCHAR(5),
    ULTIMOSQUATRODIGITOS    VARCHAR(4),
    PARCELAS                INTEGER,
    CODIGOPAGAMENTO         INTEGER,
    VALORPAGAMENTO          NUMERIC(18,4),
    ID_FILA                 INTEGER,
    TIPO_TEF                CHAR(1),
    TEF_STATUS              VARCHAR(100),
    PGWEB_RECNUM            VARCHAR(20),
    CODIGOPAGAMENTOPIX      VARCHAR(250),
    DT_TEF                  TIMESTAMP,
    DT_TEF_AUTORIZADO       TIMESTAMP,
    TOTAL                   NUMERIC(18,4),
    CONSTRAINT PK_VENDAS_FPG PRIMARY KEY (CODIGO)
);

-- Money movements of a cash register's shift: opening, supplies, withdrawals
-- and one row per closed sale.
CREATE TABLE CONTAS_MOVIMENTO (
    CODIGO                  INTEGER NOT NULL,
    ID_CONTA_CAIXA          INTEGER,
    ID_USUARIO              INTEGER,
    HISTORICO               VARCHAR(50),
    DATA                    DATE,
    HORA                    TIME,
    ENTRADA                 NUMERIC(18,2),
    SAIDA                   NUMERIC(18,2),
    FKVENDA                 INTEGER,
    LOTE                    INTEGER,
    TROCA                   NUMERIC(18,2),
    TROCO                   NUMERIC(18,2),
    SALDO                   NUMERIC(18,2),
    CONSTRAINT PK_CONTAS_MOVIMENTO PRIMARY KEY (CODIGO)
);

-- Codes of the register movements.
CREATE SEQUENCE GEN_CONTAS_MOVIMENTO_ID;
