-- Base schema of the point of sale: the sale, its lines, kit components,
-- restaurant tables and the cash-summary lines. Later columns come from the
-- migration book.

-- Sale header: one row per sale, open ('X') while the cashier keys it.
CREATE TABLE VENDAS_MASTER (
    CODIGO                  INTEGER NOT NULL,
    DATA_EMISSAO            DATE,
    DATA_SAIDA              DATE,
    HORA                    TIME,
    ID_CLIENTE              INTEGER,
    FK_USUARIO              INTEGER,
    FK_CAIXA                INTEGER,
    LOTE                    INTEGER,
    FK_VENDEDOR             INTEGER,
    CPF_NOTA                VARCHAR(14),
    SUBTOTAL                NUMERIC(18,2),
    DESCONTO                NUMERIC(18,2),
    TOTAL                   NUMERIC(18,2),
    PERCENTUAL              NUMERIC(18,2),
    PERCENTUAL_ACRESCIMO    NUMERIC(18,2),
    ACRESCIMO               NUMERIC(18,2),
    TROCO                   NUMERIC(18,2),
    DINHEIRO                NUMERIC(18,2),
    TIPO_DESCONTO           VARCHAR(15),
    SITUACAO                CHAR(1) NOT NULL,
    TIPO                    CHAR(1),
    TELA                    VARCHAR(20),
    FKEMPRESA               INTEGER NOT NULL,
    FK_MESA                 INTEGER,
    FK_TABELA               INTEGER,
    OBSERVACOES             BLOB SUB_TYPE TEXT,
    NOME                    VARCHAR(100),
    FKORCAMENTO             INTEGER,
    FK_OS                   INTEGER,
    OS                      CHAR(1),
    PEDIDO                  VARCHAR(30),
    FK_ENTREGADOR           INTEGER,
    FORMA_PAGAMENTO         VARCHAR(250),
    GERA_FINANCEIRO         CHAR(1),
    TOTAL_TROCA             NUMERIC(18,2),
    NECF                    INTEGER,
    FLAG_NFCE               CHAR(1),
    EX                      INTEGER,
    ALTERADO                CHAR(1),
    SITENTREGA              VARCHAR(55),
    ENVIO                   VARCHAR(20),
    FKBRINQUEDO             INTEGER,
    DEB_ANTERIOR            NUMERIC(12,2),
    ONLINE                  INTEGER DEFAULT 0,
    CONSTRAINT PK_VENDAS_MASTER PRIMARY KEY (CODIGO)
);

-- Sale line: one product sold in a sale.
CREATE TABLE VENDAS_DETALHE (
    CODIGO                  INTEGER NOT NULL,
    FKVENDA                 INTEGER NOT NULL,
    ITEM                    SMALLINT,
    ID_PRODUTO              INTEGER NOT NULL,
    COD_BARRA               VARCHAR(14),
    UNIDADE                 VARCHAR(3),
    QTD                     NUMERIC(18,3),
    PRECO                   NUMERIC(18,2),
    VALOR_ITEM              NUMERIC(18,2),
    VDESCONTO               NUMERIC(18,2),
    PDESCONTO               NUMERIC(18,2),
    ACRESCIMO               NUMERIC(18,2),
    TOTAL                   NUMERIC(18,2),
    E_MEDIO                 NUMERIC(18,2),
    PR_CUSTO                NUMERIC(18,2),
    PR_VENDA                NUMERIC(18,2),
    SITUACAO                CHAR(1),
    FK_GRADE                INTEGER,
    FK_LOTE                 INTEGER,
    ID_SERIAL               INTEGER,
    FK_IMEI                 INTEGER,
    OS                      CHAR(1),
    OBSERVACAO              VARCHAR(150),
    FK_MESA                 INTEGER,
    QTD_DEVOLVIDA           NUMERIC(18,3),
    QTD_RESTANTE            NUMERIC(18,3),
    ID_PRODUTO_SIMILAR      INTEGER,
    VALOR_ITEM_SD           NUMERIC(18,2),
    FATOR                   NUMERIC(18,2),
    EXCLUIR                 VARCHAR(55),
    INFO_DESC               VARCHAR(55),
    FOTO                    BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_VENDAS_DETALHE PRIMARY KEY (CODIGO)
);

-- Components of a kit sold on a sale line.
CREATE TABLE VENDAS_COMPOSICAO (
    CODIGO                  INTEGER NOT NULL,
    FK_VENDA_DETALHE        INTEGER,
    ID_PRODUTO              INTEGER,
    QTD                     NUMERIC(18,3),
    QTD_DEVOLVIDA           NUMERIC(15,3),
    CONSTRAINT PK_VENDAS_COMPOSICAO PRIMARY KEY (CODIGO)
);

-- Restaurant tables and order pads, free ('L') or occupied ('O').
CREATE TABLE MESAS (
    CODIGO                  INTEGER NOT NULL,
    DESCRICAO               VARCHAR(50) NOT NULL,
    SITUACAO                CHAR(1),
    FK_VENDA                INTEGER,
    TOTAL                   FLOAT,
    FK_EMPRESA              INTEGER,
    CONSTRAINT PK_MESAS PRIMARY KEY (CODIGO)
);

-- Lines of the cash summary of a shift: 'A' summary lines, 'B' the closing line.
CREATE TABLE RESUMO_CAIXA (
    CODIGO                  INTEGER NOT NULL,
    LOTE                    INTEGER,
    FPG                     INTEGER,
    USUARIO                 INTEGER,
    CAIXA                   INTEGER,
    DATA_HORA               TIMESTAMP,
    TIPO                    CHAR(1),
    HISTORICO               VARCHAR(100),
    FLAG                    CHAR(1),
    FKEMPRESA               INTEGER,
    ENTRADA                 NUMERIC(18,2),
    SAIDA                   NUMERIC(18,2),
    CONSTRAINT PK_RESUMO_CAIXA PRIMARY KEY (CODIGO)
);

-- Line codes of the sales, given by the database when a line comes without one.
CREATE SEQUENCE GEN_VENDAS_DETALHE_ID;
