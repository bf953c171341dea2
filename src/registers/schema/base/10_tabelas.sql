-- Base schema of the people, finance registers, receivables and cash.
-- Columns that came later (boleto QR code, DRE groups, service-order links...)
-- are added by the migration book, not here.

-- People: customers, suppliers, employees, administrators and partners.
CREATE TABLE PESSOA (
    EMPRESA             SMALLINT NOT NULL,
    CODIGO              INTEGER NOT NULL,
    TIPO                VARCHAR(10) NOT NULL,
    CNPJ                VARCHAR(20) NOT NULL,
    IE                  VARCHAR(20) NOT NULL,
    RAZAO               VARCHAR(100),
    FANTASIA            VARCHAR(50) NOT NULL,
    ENDERECO            VARCHAR(50) NOT NULL,
    NUMERO              VARCHAR(10) NOT NULL,
    COMPLEMENTO         VARCHAR(50),
    BAIRRO              VARCHAR(35) NOT NULL,
    CODMUN              INTEGER NOT NULL,
    MUNICIPIO           VARCHAR(35) NOT NULL,
    UF                  VARCHAR(2) NOT NULL,
    CEP                 VARCHAR(8) NOT NULL,
    FONE1               VARCHAR(14),
    FONE2               VARCHAR(14),
    CELULAR1            VARCHAR(14),
    CELULAR2            VARCHAR(14),
    WHATSAPP            VARCHAR(14),
    EMAIL1              VARCHAR(60),
    EMAIL2              VARCHAR(60),
    FOTO                BLOB SUB_TYPE BINARY,
    SEXO                VARCHAR(10),
    DT_NASC             DATE,
    ECIVIL              VARCHAR(10),
    PAI                 VARCHAR(50),
    MAE                 VARCHAR(50),
    LIMITE              NUMERIC(18,2),
    SALARIO             NUMERIC(18,2),
    DT_ADMISSAO         DATE,
    DT_DEMISSAO         DATE,
    OBS                 BLOB SUB_TYPE TEXT,
    DT_CADASTRO         DATE NOT NULL,
    ISENTO              VARCHAR(1),
    REGIME_TRIBUTARIO   VARCHAR(10),
    TIPO_RECEBIMENTO    VARCHAR(20),
    TABELA_PRECO_PESSOA INTEGER,
    CLI                 CHAR(1) NOT NULL,
    FORN                CHAR(1) NOT NULL,
    FUN                 CHAR(1) NOT NULL,
    ADM                 CHAR(1) NOT NULL,
    FAB                 CHAR(1) NOT NULL,
    TRAN                CHAR(1) NOT NULL,
    PARC                CHAR(1),
    TECNICO             CHAR(1),
    ATENDENTE           CHAR(1),
    COMISSAO_PADRAO     NUMERIC(5,2) DEFAULT 0,
    ATIVO               CHAR(1) NOT NULL,
    CCF                 CHAR(1),
    SPC                 CHAR(1),
    FATURA              CHAR(1),
    CHEQUE              CHAR(1),
    GOVERNAMENTAL       CHAR(1),
    TIPO_ENTE_GOV       SMALLINT,
    RETEM_ISS           CHAR(1) DEFAULT 'N',
    AUTORIZ1            VARCHAR(30),
    AUTORIZ2            VARCHAR(30),
    AUTORIZ3            VARCHAR(30),
    REFERENCIA          INTEGER,
    DIA_PGTO            SMALLINT,
    NUM_USU             INTEGER,
    CODIGO_WEB          INTEGER,
    FLAG                CHAR(1),
    BANCO               VARCHAR(30),
    AGENCIA             VARCHAR(20),
    GERENTE             VARCHAR(30),
    FONE_GERENTE        VARCHAR(15),
    PROPRIEDADE         VARCHAR(50),
    CONSTRAINT PK_PESSOA PRIMARY KEY (CODIGO)
);

-- Contact history of a person (calls, visits, call-backs).
CREATE TABLE PESSOA_CONTATO (
    CODIGO              INTEGER NOT NULL,
    FK_PESSOA           INTEGER,
    DATA_HORA           TIMESTAMP,
    DATA_RETORNO        DATE,
    TITULO              VARCHAR(200),
    MOTIVO              BLOB SUB_TYPE TEXT,
    FK_USUARIO          INTEGER,
    FK_EMPRESA          INTEGER,
    CONSTRAINT PK_PESSOA_CONTATO PRIMARY KEY (CODIGO)
);

-- Municipalities by IBGE code, with the IBS rates of each city.
CREATE TABLE CIDADE (
    CODIGO              INTEGER NOT NULL,
    DESCRICAO           VARCHAR(35),
    CODUF               INTEGER,
    UF                  VARCHAR(2),
    IBS_MUN             NUMERIC(12,2),
    IBS_UF              NUMERIC(12,2),
    CONSTRAINT PK_CIDADE PRIMARY KEY (CODIGO)
);

-- Carriers (and their single vehicle and driver) named in the fiscal documents.
CREATE TABLE TRANSPORTADORA (
    CODIGO              INTEGER NOT NULL,
    EMPRESA             INTEGER,
    PESSOA              VARCHAR(10),
    CNPJ                VARCHAR(20),
    IE                  VARCHAR(20),
    NOME                VARCHAR(50) NOT NULL,
    APELIDO             VARCHAR(40),
    ENDERECO            VARCHAR(50),
    NUMERO              VARCHAR(10),
    BAIRRO              VARCHAR(35),
    COD_CIDADE          INTEGER,
    CIDADE              VARCHAR(45),
    UF                  VARCHAR(2),
    CEP                 VARCHAR(8),
    ATIVO               CHAR(1),
    PLACA               VARCHAR(7),
    UFPLACA             VARCHAR(2),
    RNTC                VARCHAR(10),
    RENAVAM             VARCHAR(20),
    MOTORISTA           VARCHAR(50),
    CPF_MOTORISTA       VARCHAR(20),
    CONSTRAINT PK_TRANSPORTADORA PRIMARY KEY (CODIGO)
);

-- Salespeople with their commissions and monthly amounts.
CREATE TABLE VENDEDORES (
    CODIGO              INTEGER NOT NULL,
    NOME                VARCHAR(40),
    ATIVO               CHAR(1),
    CMA                 NUMERIC(18,2),
    CMP                 NUMERIC(18,2),
    EMPRESA             INTEGER,
    FLAG                CHAR(1),
    JANEIRO             NUMERIC(12,2),
    FEVEREIRO           NUMERIC(12,2),
    MARCO               NUMERIC(12,2),
    ABRIL               NUMERIC(12,2),
    MAIO                NUMERIC(12,2),
    JUNHO               NUMERIC(12,2),
    JULHO               NUMERIC(12,2),
    AGOSTO              NUMERIC(12,2),
    SETEMBRO            NUMERIC(12,2),
    OUTUBRO             NUMERIC(12,2),
    NOVEMBRO            NUMERIC(12,2),
    DEZEMBRO            NUMERIC(12,2),
    META_VENDA          NUMERIC(18,2),
    CONSTRAINT PK_VENDEDORES PRIMARY KEY (CODIGO)
);

-- Delivery people, shared by all companies.
CREATE TABLE ENTREGADOR (
    CODIGO              INTEGER NOT NULL,
    NOME                VARCHAR(50),
    CONSTRAINT PK_ENTREGADOR PRIMARY KEY (CODIGO)
);

-- Receivable titles, with the boleto registration and remittance state.
CREATE TABLE CRECEBER (
    CODIGO                  INTEGER NOT NULL,
    DATA                    DATE,
    FKCLIENTE               INTEGER,
    DOC                     VARCHAR(15),
    DTVENCIMENTO            DATE,
    HISTORICO               VARCHAR(50),
    DATA_RECEBIMENTO        DATE,
    SITUACAO                VARCHAR(10),
    FKEMPRESA               INTEGER,
    FK_VENDA                INTEGER,
    FKCONTA                 INTEGER,
    TIPO                    VARCHAR(10),
    NBOLETO                 INTEGER,
    ID_VENDEDOR             INTEGER,
    VALOR                   NUMERIC(18,2) NOT NULL,
    DESCONTO                NUMERIC(18,2),
    JUROS                   NUMERIC(18,2),
    VRECEBIDO               NUMERIC(18,2),
    VL_RESTANTE             NUMERIC(18,2),
    FK_NFE                  INTEGER,
    BLOQUEADO               CHAR(1),
    FLAG                    CHAR(1),
    FK_USUARIO              INTEGER,
    CARTAO                  CHAR(1),
    FPG_VENDA               INTEGER,
    PAGAMENTO_LOJA          CHAR(1),
    CANCELAMENTO_LOJA       CHAR(1),
    ALTERACAO_LOJA          CHAR(1),
    CANCELAMENTO_DATA       TIMESTAMP,
    OBS                     VARCHAR(300),
    REMESSA                 CHAR(1),
    REMESSA_DATA            DATE,
    REMESSA_ARQUIVO         VARCHAR(200),
    ID_CBR_REMESSA_UUID     VARCHAR(44),
    REGISTRO_STATUS         CHAR(1),
    REGISTRO_DATA           TIMESTAMP,
    REGISTRO_ARQUIVO        VARCHAR(200),
    REGISTRO_HISTORICO      VARCHAR(200),
    REGISTRO_ID_CBR_RETORNO BIGINT,
    REGISTRO_SEM_REGISTRO   CHAR(1),
    REGISTRO_LIMITE_PRAZO   CHAR(1),
    RETORNO_ID_CBR_RETORNO  INTEGER,
    RETORNO_HISTORICO       VARCHAR(300),
    RETORNO_SEM_REGISTRO    CHAR(1),
    RETORNO_LIMITE_PRAZO    CHAR(1),
    ENVIO_WHATS_STATUS      INTEGER,
    PATH_PDF_WHATS          VARCHAR(500),
    PATH_PDF_BOLETO         VARCHAR(500),
    NUMERO_WHATSAPP         VARCHAR(30),
    CONSTRAINT PK_CRECEBER PRIMARY KEY (CODIGO)
);

-- Receipts: one payment applied to one receivable title.
CREATE TABLE CRRECEBIMENTO (
    CODIGO              INTEGER NOT NULL,
    FKCLIENTE           INTEGER,
    FKRECEBER           INTEGER,
    DATA                DATE,
    FKPLANO             INTEGER,
    FKUSUARIO           INTEGER,
    FKKEMPRESA          INTEGER,
    FKCONTA             INTEGER,
    FK_FORMA_PGTO       INTEGER,
    NUMERO_CHEQUE       INTEGER,
    VALOR_PARCELA       NUMERIC(18,2),
    PERC_JUROS          NUMERIC(18,2),
    JUROS               NUMERIC(18,2),
    PERC_DESCONTO       NUMERIC(18,2),
    DESCONTO            NUMERIC(18,2),
    VALOR_RECEBIDO      NUMERIC(18,2),
    ID_SUBCAIXA         INTEGER,
    FKLOTE              INTEGER,
    CONSTRAINT PK_CRRECEBIMENTO PRIMARY KEY (CODIGO)
);

-- Batch settlements of a customer's marked titles.
CREATE TABLE CRRECEBIMENTO_LOTE (
    CODIGO              INTEGER NOT NULL,
    DATA                DATE,
    FK_PLANO            INTEGER,
    FK_FPG              INTEGER,
    FK_CONTA            INTEGER,
    SALDO               NUMERIC(18,2),
    JUROS_PERC          NUMERIC(18,2),
    JUROS_VALOR         NUMERIC(18,2),
    TOTAL_C_JUROS       NUMERIC(18,2),
    DESCONTO_PERC       NUMERIC(18,2),
    DESCONTO_VALOR      NUMERIC(18,2),
    TOTAL_FINAL         NUMERIC(18,2),
    TOTAL_RECEBIDO      NUMERIC(18,2),
    FK_EMPRESA          INTEGER,
    FK_USUARIO          INTEGER,
    CONSTRAINT PK_CRRECEBIMENTO_LOTE PRIMARY KEY (CODIGO)
);

-- Chart of accounts: what every money movement was for.
CREATE TABLE PLANO (
    CODIGO              INTEGER NOT NULL,
    FKEMPRESA           INTEGER,
    DC                  VARCHAR(1) NOT NULL,
    CONTA_COMPLETA      VARCHAR(30),
    DESCRICAO           VARCHAR(100),
    NIVEL               INTEGER,
    DESPESAS            CHAR(1),
    COMPRAS             CHAR(1),
    ENTRADAS            CHAR(1),
    CONSTRAINT PK_PLANO PRIMARY KEY (CODIGO)
);

-- Money accounts: banks, cash boxes, safes and the till's cash registers.
CREATE TABLE CONTAS (
    CODIGO              INTEGER NOT NULL,
    DESCRICAO           VARCHAR(40),
    TIPO                CHAR(1),
    ID_USUARIO          INTEGER,
    EMPRESA             INTEGER,
    DATA_ABERTURA       DATE,
    LOTE                INTEGER,
    SITUACAO            CHAR(1),
    ATIVO               CHAR(1),
    CONSTRAINT PK_CONTAS PRIMARY KEY (CODIGO)
);

-- Cash book: one movement of money into or out of one account.
CREATE TABLE CAIXA (
    CODIGO              INTEGER NOT NULL,
    EMISSAO             DATE,
    DOC                 VARCHAR(20),
    FKPLANO             INTEGER,
    FKCONTA             INTEGER,
    HISTORICO           VARCHAR(50),
    ENTRADA             NUMERIC(18,2),
    SAIDA               NUMERIC(18,2),
    SALDO               NUMERIC(18,2),
    FKVENDA             INTEGER,
    FKCOMPRA            INTEGER,
    FKPAGAR             INTEGER,
    FKRECEBER           INTEGER,
    TRANSFERENCIA       INTEGER,
    BLOQUEADO           CHAR(1),
    FK_CONTA1           INTEGER,
    FK_PAI              INTEGER,
    ECARTAO             CHAR(1),
    HORA_EMISSAO        TIME,
    ID_USUARIO          INTEGER,
    EMPRESA             INTEGER NOT NULL,
    FK_FICHA_CLI        INTEGER,
    VISIVEL             CHAR(1),
    DT_CADASTRO         DATE,
    FK_DEVOLUCAO        INTEGER,
    FK_CARTAO           INTEGER,
    TIPO_MOVIMENTO      CHAR(2),
    ID_SUBCAIXA         INTEGER,
    FPG                 INTEGER,
    RESUMO_CAIXA        CHAR(1),
    FK_NFE              INTEGER,
    CONSTRAINT PK_CAIXA PRIMARY KEY (CODIGO)
);

-- Card brands that a payment method may name.
CREATE TABLE BANDEIRA (
    CODIGO              INTEGER NOT NULL,
    NOME                VARCHAR(50),
    CODIGO_NFE          CHAR(2),
    CONSTRAINT PK_BANDEIRA PRIMARY KEY (CODIGO)
);

-- Payment methods: fiscal type, destination of the money, card and TEF settings.
CREATE TABLE FORMA_PAGAMENTO (
    CODIGO                  INTEGER NOT NULL,
    DESCRICAO               VARCHAR(30),
    TIPO                    CHAR(1) NOT NULL,
    GERACR                  CHAR(1),
    GERACH                  CHAR(1),
    ECARTAO                 CHAR(1),
    USAVD                   CHAR(1),
    USACR                   CHAR(1),
    ATIVO                   CHAR(1),
    FKCONTADESTINO          INTEGER,
    PARCELAS                INTEGER,
    INTERVALO               INTEGER,
    TAXA                    NUMERIC(18,2),
    ENTRADA                 NUMERIC(18,2),
    DIAS                    SMALLINT,
    FK_PESSOA               INTEGER,
    USA_TEF                 CHAR(1),
    TIPO_FINANCIAMENTOTEF   INTEGER,
    FK_BANDEIRA             INTEGER,
    COD_BEMA                VARCHAR(10),
    COD_DARU                VARCHAR(10),
    COD_ELGI                VARCHAR(10),
    COD_EPSO                VARCHAR(10),
    GERACC                  CHAR(1),
    GERACX                  CHAR(1),
    ATALHO                  CHAR(1),
    MINIMO                  NUMERIC(12,2),
    CNPJ_CRED_PADRAO        VARCHAR(14),
    ID_TERM_PAG_PADRAO      VARCHAR(20),
    FK_CREDENCIADORA        INTEGER,
    CONSTRAINT PK_FORMA_PAGAMENTO PRIMARY KEY (CODIGO)
);

-- Customer running account ("ficha"): debits of sales on the tab and payments.
CREATE TABLE PESSOA_CONTA (
    CODIGO              INTEGER NOT NULL,
    FKPESSOA            INTEGER,
    DATA_EMISSAO        DATE,
    DATA_VENCIMENTO     DATE,
    HISTORICO           VARCHAR(50),
    ENTRADA             NUMERIC(18,2),
    SAIDA               NUMERIC(18,2),
    FKVENDA             INTEGER,
    FKEMPRESA           INTEGER,
    DOCUMENTO           VARCHAR(10),
    FKPLANO             INTEGER,
    BLOQUEADO           CHAR(1),
    FKPEDIDO            INTEGER,
    FK_FPG              INTEGER,
    FK_CONTA            INTEGER,
    CONSTRAINT PK_PESSOA_CONTA PRIMARY KEY (CODIGO)
);

-- Receipts handed over for money received outside a sale.
CREATE TABLE RECIBO (
    CODIGO              INTEGER NOT NULL,
    FKEMPRESA           INTEGER,
    DATA_EMISSAO        DATE,
    NOMINAL             VARCHAR(200),
    REFERENTE1          VARCHAR(150),
    REFERENTE2          VARCHAR(150),
    SITUACAO            CHAR(1),
    VALOR               NUMERIC(18,2),
    CONSTRAINT PK_RECIBO PRIMARY KEY (CODIGO)
);

-- Shift numbers of the cash registers: two registers never share one.
CREATE SEQUENCE GEN_LOTE_CAIXA;
