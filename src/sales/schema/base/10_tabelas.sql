-- Sales back office, quotes, returns and web orders: base tables.

-- One quote per row.
CREATE TABLE ORCAMENTO (
    CODIGO              INTEGER NOT NULL,
    DATA                DATE,
    FKVENDEDOR          INTEGER,
    FK_CLIENTE          INTEGER,
    CLIENTE             VARCHAR(50),
    TELEFONE            VARCHAR(13),
    CELULAR             VARCHAR(13),
    ENDERECO            VARCHAR(50),
    NUMERO              VARCHAR(10),
    BAIRRO              VARCHAR(35),
    CIDADE              VARCHAR(35),
    UF                  CHAR(2),
    CEP                 VARCHAR(8),
    CNPJ                VARCHAR(20),
    FORMA_PAGAMENTO     VARCHAR(60),
    VALIDADE            SMALLINT,
    OBS                 BLOB SUB_TYPE TEXT,
    SITUACAO            CHAR(1),
    SUBTOTAL            NUMERIC(18,2),
    DESCONTO            NUMERIC(18,2),
    PERCENTUAL          NUMERIC(18,2),
    TOTAL               NUMERIC(18,2),
    FKEMPRESA           INTEGER,
    CODIGO_WEB          INTEGER,
    NCONTROLE           INTEGER,
    FK_TRANSP           INTEGER,
    FK_FPG              INTEGER,
    ENVIO_WHATS_STATUS  INTEGER,
    PATH_PDF_WHATS      VARCHAR(500),
    NUMERO_WHATSAPP     VARCHAR(30),
    FOTO                VARCHAR(150),
    TIPO                VARCHAR(10),
    PLACA               VARCHAR(15),
    MODELO              VARCHAR(30),
    MARCA               VARCHAR(30),
    ANO                 VARCHAR(4),
    COR                 VARCHAR(15),
    CIDADE_VEIC         VARCHAR(30),
    CHASSI              VARCHAR(50),
    CONSTRAINT PK_ORCAMENTO PRIMARY KEY (CODIGO)
);

-- One line of a quote.
CREATE TABLE ORCAMENTO_ITEM (
    CODIGO              INTEGER NOT NULL,
    FK_ORCAMENTO        INTEGER NOT NULL,
    ITEM                SMALLINT,
    FK_PRODUTO          INTEGER,
    DESCRICAO           VARCHAR(100),
    QTD                 NUMERIC(18,3),
    PRECO               NUMERIC(18,2),
    TOTAL               NUMERIC(18,2),
    DESCONTO            NUMERIC(18,2),
    TOTAL_C_DESCONTO    NUMERIC(18,2),
    FK_GRADE            INTEGER,
    FK_LOTE             INTEGER,
    EXCLUIR             VARCHAR(55),
    DATA_RETORNO        DATE,
    CONSTRAINT PK_ORCAMENTO_ITEM PRIMARY KEY (CODIGO)
);

-- Header of a sale return.
CREATE TABLE DEVOLUCAO_MASTER (
    CODIGO              INTEGER NOT NULL,
    FK_VENDA            INTEGER,
    FK_CLIENTE          INTEGER,
    DATA                DATE,
    OBS                 VARCHAR(50),
    SITUACAO            VARCHAR(1),
    FKEMPRESA           INTEGER,
    FK_VENDEDOR         INTEGER,
    TIPO_DEVOLUCAO      VARCHAR(20),
    TOTAL               NUMERIC(18,2),
    USOUCREDITO         VARCHAR(1),
    DATACRED            DATE,
    EXCLUIR             VARCHAR(55),
    CONSTRAINT PK_DEVOLUCAO_MASTER PRIMARY KEY (CODIGO)
);

-- One line of a sale return; FK_DEVOLUCAO_ITEM is the sale line returned.
CREATE TABLE DEVOLUCAO_DETALHE (
    CODIGO              INTEGER NOT NULL,
    FK_DEVOLUCAO        INTEGER,
    ITEM                INTEGER,
    FK_PRODUTO          INTEGER,
    FK_DEVOLUCAO_ITEM   INTEGER,
    QTD_VENDIDA         NUMERIC(18,3),
    QTD                 NUMERIC(18,3),
    PRECO               NUMERIC(18,2),
    TOTAL               NUMERIC(18,5),
    FLAG                VARCHAR(1),
    CONSTRAINT PK_DEVOLUCAO_DETALHE PRIMARY KEY (CODIGO)
);

-- Header of a purchase return (the name lacks its second O).
CREATE TABLE DEVOLUCA_COMPRA_M (
    CODIGO              INTEGER NOT NULL,
    DATA                DATE,
    FK_FORNECEDOR       INTEGER,
    NUMERO_COMPRA       INTEGER,
    FK_EMPRESA          INTEGER,
    FK_USUARIO          INTEGER,
    SITUACAO            VARCHAR(1),
    OBSERVACAO          VARCHAR(100),
    TOTAL               NUMERIC(18,2),
    CONSTRAINT PK_DEVOLUCA_COMPRA_M PRIMARY KEY (CODIGO)
);

-- One line of a purchase return; FK_COMPRA_ITEM is the purchase line returned.
CREATE TABLE DEVOLUCAO_COMPRA_D (
    CODIGO                  INTEGER NOT NULL,
    FK_DEVOLUCAO_COMPRA_M   INTEGER,
    ID_PRODUTO              INTEGER,
    FK_COMPRA_ITEM          INTEGER,
    QTD_COMPRADA            NUMERIC(18,3),
    QTD_DEVOLVIDA           NUMERIC(18,3),
    PRECO                   NUMERIC(18,2),
    TOTAL                   NUMERIC(18,2),
    CONSTRAINT PK_DEVOLUCAO_COMPRA_D PRIMARY KEY (CODIGO)
);

-- Grid variants returned by a purchase return.
CREATE TABLE DEVOLUCAO_COMPRA_GRADE (
    FK_DEVOLUCAO        INTEGER,
    FK_GRADE            INTEGER,
    FK_PRODUTO          INTEGER,
    QTD_DEVOLVIDA       NUMERIC(18,3)
);

-- Orders received from the web, as the web side filled them.
CREATE TABLE PEDIDO_WEB (
    CODIGO              INTEGER NOT NULL,
    DATA                DATE,
    FK_CLIENTE          INTEGER,
    FORMA_PAGAMENTO     VARCHAR(60),
    VALIDADE            INTEGER,
    SITUACAO            VARCHAR(1),
    SUBTOTAL            NUMERIC(18,2),
    PERCENTUAL          NUMERIC(18,2),
    DESCONTO            NUMERIC(18,2),
    TOTAL               NUMERIC(18,2),
    CODIGOWEB           INTEGER,
    FK_VENDEDOR         INTEGER,
    FK_FRANQUIA         INTEGER,
    CNPJ                VARCHAR(1),
    CLIENTE             VARCHAR(50),
    ENDERECO            VARCHAR(50),
    NUMERO              VARCHAR(10),
    BAIRRO              VARCHAR(35),
    CIDADE              VARCHAR(35),
    UF                  VARCHAR(2),
    CEP                 VARCHAR(8),
    FKEMPRESA           INTEGER,
    CONSTRAINT PK_PEDIDO_WEB PRIMARY KEY (CODIGO)
);

-- One line of a web order.
CREATE TABLE PEDIDO_WEB_ITEM (
    CODIGO              INTEGER NOT NULL,
    FK_PEDIDO           INTEGER,
    ITEM                INTEGER,
    FK_PRODUTO          INTEGER,
    QTD                 NUMERIC(18,3),
    PRECO               NUMERIC(18,2),
    TOTAL               NUMERIC(18,2),
    CODIGOWEB           INTEGER,
    FK_GRADE            INTEGER,
    CONSTRAINT PK_PEDIDO_WEB_ITEM PRIMARY KEY (CODIGO)
);
