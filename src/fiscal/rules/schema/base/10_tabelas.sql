-- Base schema of the tax-code tables and the tax rules by NCM. The columns of
-- the tax reform (IBS/CBS) and the reform tables come from the migration book.

-- Fiscal codes of operations (CFOP) offered to the documents.
CREATE TABLE CFOP (
    CODIGO              INTEGER NOT NULL,
    DESCRICAO           VARCHAR(150),
    TIPO                VARCHAR(1),
    OPERACAO            VARCHAR(1),
    MOV_ES              VARCHAR(1),
    ATIVO               VARCHAR(1),
    CONSTRAINT PK_CFOP PRIMARY KEY (CODIGO)
);

-- Taxation that a product of one NCM gets from one state to another under one CFOP.
CREATE TABLE TB_TRIBNCM (
    EMPRESA               SMALLINT NOT NULL,
    NCM                   VARCHAR(10) NOT NULL,
    ORIGEM                VARCHAR(2) NOT NULL,
    DESTINO               VARCHAR(2) NOT NULL,
    CFOP                  INTEGER NOT NULL,
    CSOSN                 VARCHAR(5),
    CSTICMS               VARCHAR(5),
    ALIQ_ICMS             NUMERIC(18,4) NOT NULL,
    ICMS_DIFERIDO         NUMERIC(18,4) NOT NULL,
    REDUCAO_BASE          NUMERIC(18,2) NOT NULL,
    ALIQ_REDUZIDA         NUMERIC(18,4) NOT NULL,
    FCP                   NUMERIC(18,2) NOT NULL,
    MVA                   NUMERIC(18,2) NOT NULL,
    MVA_NORMAL            NUMERIC(18,4) NOT NULL,
    CSTE                  VARCHAR(5),
    CSTS                  VARCHAR(5),
    ALIQ_PIS              NUMERIC(18,4) NOT NULL,
    ALIQ_COF              NUMERIC(18,4) NOT NULL,
    TRIBUTACAO_MONOFASICA VARCHAR(1),
    CSTIPI                VARCHAR(5),
    ALIQ_IPI              NUMERIC(18,2) NOT NULL,
    ANP                   VARCHAR(20),
    GLP                   NUMERIC(18,4) NOT NULL,
    GNN                   NUMERIC(18,4) NOT NULL,
    GNI                   NUMERIC(18,4) NOT NULL,
    ISSQN                 NUMERIC(18,4) NOT NULL,
    VENDA_PDV             VARCHAR(1),
    CONSTRAINT PK_TB_TRIBNCM PRIMARY KEY (EMPRESA, NCM, ORIGEM, DESTINO, CFOP)
);

-- Approximate-tax table (IBPT, Lei 12.741) by NCM, NBS or service item.
CREATE TABLE IBPT (
    CODIGO              VARCHAR(30) NOT NULL,
    EX                  VARCHAR(6),
    TIPO                VARCHAR(10),
    DESCRICAO           VARCHAR(255),
    NACIONALFEDERAL     VARCHAR(18),
    IMPORTADOSFEDERAL   VARCHAR(19),
    ESTADUAL            VARCHAR(11),
    MUNICIPAL           VARCHAR(12),
    VIGENCIAINICIO      VARCHAR(15),
    VIGENCIAFIM         VARCHAR(13),
    CHAVE               VARCHAR(12),
    VERSAO              VARCHAR(11),
    FONTE               VARCHAR(30)
);

-- The states: number, name and abbreviation.
CREATE TABLE TB_ESTADO (
    CODIGO              INTEGER NOT NULL,
    DESCRICAO           VARCHAR(150),
    SIGLA               VARCHAR(2)
);

-- CST codes of ICMS.
CREATE TABLE CST_ICMS (
    CODIGO              VARCHAR(3) NOT NULL,
    DESCRICAO           VARCHAR(100),
    CONSTRAINT PK_CST_ICMS PRIMARY KEY (CODIGO)
);

-- CSOSN codes of the Simples Nacional.
CREATE TABLE CSOSN (
    CODIGO              VARCHAR(3) NOT NULL,
    DESCRICAO           VARCHAR(60),
    CONSTRAINT PK_CSOSN PRIMARY KEY (CODIGO)
);

-- PIS/COFINS CST codes, for entries ('E') and outputs ('S').
CREATE TABLE CTS_PIS_COFINS (
    CODIGO              VARCHAR(2) NOT NULL,
    DESCRICAO           VARCHAR(80),
    TIPO                VARCHAR(1) NOT NULL,
    CONSTRAINT PK_CTS_PIS_COFINS PRIMARY KEY (CODIGO, TIPO)
);

-- IPI CST codes, for entries ('E') and outputs ('S').
CREATE TABLE CST_IPI (
    CODIGO              VARCHAR(2) NOT NULL,
    DESCRICAO           VARCHAR(80),
    TIPO                VARCHAR(1) NOT NULL,
    CONSTRAINT PK_CST_IPI PRIMARY KEY (CODIGO, TIPO)
);
