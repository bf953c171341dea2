// This computer's terminal row, the point-of-sale kind and the installation's
// contact and logo routines, on a migrated database.
#include "core/DadosDeTeste.h"
#include "core/data/TerminalDados.h"
#include "platform/base/Relogio.h"
#include "platform/db/Transacao.h"
#include "support/TransacoesDoMotor.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
class TerminalDados : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    QString DoTerminal(const QString& coluna) {
        return Texto(QStringLiteral("select %1 from VENDAS_TERMINAIS where NOME = 'CAIXA-01'").arg(coluna));
    }
};

TEST_F(TerminalDados, ComputadorVistoPelaPrimeiraVezGanhaALinhaComOsValoresIniciais) {
    CriaTerminal(*dados);
    const QList<QPair<QString, QString>> esperado = {
        {QStringLiteral("FLAG"), QStringLiteral("P")},       {QStringLiteral("IMPRIME"), QStringLiteral("S")},
        {QStringLiteral("USAGAVETA"), QStringLiteral("N")},  {QStringLiteral("SERIE"), QStringLiteral("1")},
        {QStringLiteral("NVIAS"), QStringLiteral("1")},      {QStringLiteral("VERSAO"), QStringLiteral("1")},
        {QStringLiteral("COLUNAS"), QStringLiteral("42")},   {QStringLiteral("L1"), QStringLiteral("32")},
        {QStringLiteral("L2"), QStringLiteral("32")},        {QStringLiteral("L3"), QStringLiteral("1")},
        {QStringLiteral("L4"), QStringLiteral("1")},         {QStringLiteral("NUMERACAO_INICIAL"), QStringLiteral("1")},
        {QStringLiteral("TIPOIMPRESSORA"), QStringLiteral("1")}, {QStringLiteral("MODELO"), QStringLiteral("ELGIN")},
        {QStringLiteral("PORTA"), QStringLiteral("COM2")},   {QStringLiteral("VELOCIDADE"), QStringLiteral("115200")},
        {QStringLiteral("EH_CAIXA"), QStringLiteral("S")},   {QStringLiteral("EMPRESA"), QStringLiteral("1")},
        {QStringLiteral("MARGEM_ESQUERDA"), QStringLiteral("0.70")}, {QStringLiteral("MARGEM_SUPERIOR"), QStringLiteral("0.70")},
        {QStringLiteral("LARGURA_BOBINA"), QStringLiteral("302")}, {QStringLiteral("TAMANHO_FONTE"), QStringLiteral("8")},
        {QStringLiteral("LINHAS_ENTRE_CUPOM"), QStringLiteral("5")}, {QStringLiteral("ESPACO_ENTRE_LINHAS"), QStringLiteral("0")},
        {QStringLiteral("cast(DATA_SISTEMA as varchar(10))"), QStringLiteral("2026-03-10")},
    };
    for (const auto& [coluna, valor] : esperado) EXPECT_EQ(DoTerminal(coluna), valor) << coluna.toStdString();
    EXPECT_EQ(DoTerminal(QStringLiteral("IP")), GetLocalIP());
    EXPECT_TRUE(c->qryTerminal.Ativa());
    EXPECT_EQ(c->qryTerminal.Campo(QStringLiteral("NOME")).ComoTexto(), QStringLiteral("CAIXA-01"));
}

TEST_F(TerminalDados, DataDoSistemaNuncaVoltaEONomeDoProgramaSoEntraQuandoVazio) {
    Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, DATA_SISTEMA, QUINTAVERA, MODELO) "
                       "values ('CAIXA-01', '2026-04-01', 'outro', 'EPSON')"));
    Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, DATA_SISTEMA) values ('CAIXA-02', '2026-01-01')"));
    CriaTerminal(*dados);
    EXPECT_EQ(DoTerminal(QStringLiteral("cast(DATA_SISTEMA as varchar(10))")), QStringLiteral("2026-04-01"));
    EXPECT_EQ(DoTerminal(QStringLiteral("QUINTAVERA")), QStringLiteral("outro"));
    EXPECT_EQ(DoTerminal(QStringLiteral("MODELO")), QStringLiteral("EPSON"));

    dados->nometerminal = QStringLiteral("CAIXA-02");
    CriaTerminal(*dados);
    EXPECT_EQ(Texto(QStringLiteral("select cast(DATA_SISTEMA as varchar(10)) from VENDAS_TERMINAIS where NOME = 'CAIXA-02'")),
              QStringLiteral("2026-03-10"));
    EXPECT_FALSE(Texto(QStringLiteral("select QUINTAVERA from VENDAS_TERMINAIS where NOME = 'CAIXA-02'")).isEmpty());
}

TEST_F(TerminalDados, CriaOsParametrosDeVendaDaEmpresaQueNaoTinha) {
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')"));
    c->qryEmpresa.Abrir();
    CriaTerminal(*dados);
    EXPECT_EQ(Texto(QStringLiteral("select AMBIENTE || '/' || TIPO_EMISSAO || '/' || UF || '/' || PESQUISA from "
                                   "VENDAS_PARAMETROS where EMPRESA = 1")),
              QString::fromUtf8("1/4/PA/DESCRIÇÃO"));
    EXPECT_EQ(Texto(QStringLiteral("select PATHPDF from VENDAS_PARAMETROS where EMPRESA = 1")),
              Pasta() + QStringLiteral("NFCe/PDF"));
}

TEST_F(TerminalDados, FalhaDoBancoNaoSaiDaCriacao) {
    dados->nometerminal = QString(60, 'X');  // wider than the column
    EXPECT_NO_THROW(CriaTerminal(*dados));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from VENDAS_TERMINAIS")), QStringLiteral("0"));
}

TEST_F(TerminalDados, TipoDoPdvPelaLinhaDoTerminal) {
    struct Caso { const char* delivery; const char* restaurante; const char* tipo; };
    const Caso casos[] = {{"S", "S", "DELIVERY"}, {"N", "S", "RESTAURANTE"}, {"N", "N", "PDV"}};
    Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME) values ('CAIXA-01')"));
    for (const Caso& k : casos) {
        Sql(QStringLiteral("update VENDAS_TERMINAIS set DELIVERY = '%1', RESTAURANTE = '%2'").arg(k.delivery, k.restaurante));
        ChecaPDV(*dados);
        EXPECT_EQ(dados->FTIpoPDV, QLatin1String(k.tipo));
    }
    dados->nometerminal = QStringLiteral("SEM-LINHA");
    ChecaPDV(*dados);
    EXPECT_EQ(dados->FTIpoPDV, QStringLiteral("PDV"));
}

TEST_F(TerminalDados, EmpresaAtivaJaGravadaNaoMexeELinhaPresaSoAvisa) {
    Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, EMPRESA_ATIVA) values ('CAIXA-01', 1)"));
    EXPECT_NO_THROW(AtualizaTerminal(*dados));

    dados->idEmpresa = 2;
    auto outra = banco->Conectar();
    TTransacao tr(*outra);
    tr.Iniciar();
    TConsulta(*outra, QStringLiteral("update VENDAS_TERMINAIS set EMPRESA_ATIVA = 3"), &tr).Executar();
    EXPECT_NO_THROW(AtualizaTerminal(*dados));
    tr.Commit();
    EXPECT_EQ(DoTerminal(QStringLiteral("EMPRESA_ATIVA")), QStringLiteral("3"));
    const QStringList log = LinhasDoLog(QStringLiteral("Acesso"));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("empresa ativa do terminal")));
    EXPECT_TRUE(log.last().contains(QStringLiteral("fica a empresa que ela gravou | ")));

    AtualizaTerminal(*dados);
    EXPECT_EQ(DoTerminal(QStringLiteral("EMPRESA_ATIVA")), QStringLiteral("2"));
}

// The company is written only when the row holds another one (or none): a
// row that already holds it is not even opened for writing, so the daily
// opening starts no writing transaction there (each one the engine starts and
// commits costs it synchronous page writes, even when it changes nothing).
TEST_F(TerminalDados, EmpresaAtivaSoAbreGravacaoQuandoMuda) {
    struct Caso {
        const char* linha;      // the row before, or nullptr for none
        const char* depois;     // EMPRESA_ATIVA after ("" = no row)
        int transacoes;         // transactions started by the call
    };
    const Caso casos[] = {
        {"1", "1", 0},
        {"NULL", "1", 1},
        {"2", "1", 1},
        {nullptr, "", 0},
    };
    auto observador = banco->Conectar();
    dados->idEmpresa = 1;
    for (const Caso& caso : casos) {
        Sql(QStringLiteral("delete from VENDAS_TERMINAIS"));
        if (caso.linha)
            Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, EMPRESA_ATIVA) values ('CAIXA-01', %1)").arg(caso.linha));
        // The connection's read-only transaction is open, as it is by then at the opening.
        TConsulta(dados->Conexao, QStringLiteral("select 1 from RDB$DATABASE")).Abrir();
        EXPECT_EQ(TransacoesDuranteOTrabalho(*observador, [&] { AtualizaTerminal(*dados); }), caso.transacoes)
            << "linha " << (caso.linha ? caso.linha : "ausente");
        EXPECT_EQ(DoTerminal(QStringLiteral("EMPRESA_ATIVA")), QLatin1String(caso.depois))
            << "linha " << (caso.linha ? caso.linha : "ausente");
    }
}

TEST(FormataFoneContato, FormatosPeloNumeroDeDigitos) {
    const QList<QPair<QString, QString>> casos = {
        {QStringLiteral("(91) 98765-4321"), QStringLiteral("(91) 98765-4321")},
        {QStringLiteral("91987654321"), QStringLiteral("(91) 98765-4321")},
        {QStringLiteral("9132345678"), QStringLiteral("(91) 3234-5678")},
        {QStringLiteral("987654321"), QStringLiteral("98765-4321")},
        {QStringLiteral("32345678"), QStringLiteral("3234-5678")},
        {QStringLiteral(" 0800 123 "), QStringLiteral("0800 123")},
    };
    for (const auto& [entrada, saida] : casos) EXPECT_EQ(FormataFoneContato(entrada), saida) << entrada.toStdString();
}

TEST_F(TerminalDados, ContatoENomeNosDocumentosPeloConfig) {
    Sql(QStringLiteral("insert into CONFIG (VERSAO, TITULO_SISTEMA, EMPRESA, SITE, FONE1, FONE2) values "
                       "(500, 'Sistema X', '', 'https://x.example', '91987654321', '')"));
    c->qryParametro.Abrir();
    EXPECT_EQ(TextoContato(*dados),
              QStringLiteral("Fale conosco\r\nSite: https://x.example\r\nFone: (91) 98765-4321"));
    EXPECT_EQ(NomeDoSistemaNosDocumentos(*dados), QStringLiteral("Sistema X | 91987654321"));
    AplicaNomeDoSistema(*dados);
    EXPECT_EQ(TituloDoSistema(), QStringLiteral("Sistema X"));
}

TEST_F(TerminalDados, LogoPadraoDaPastaEGravadoNoConfigComPngAntesDeJpg) {
    Sql(QStringLiteral("insert into CONFIG (VERSAO) values (500)"));
    QDir().mkpath(NaPasta(QStringLiteral("Img")));
    GravarTexto(NaPasta(QStringLiteral("Img/logo-principal.jpg")), QStringLiteral("jpg"));
    EXPECT_EQ(LogoDaTela(*dados, QStringLiteral("TELA_ABERTURA"), QStringLiteral("principal")),
              NaPasta(QStringLiteral("Img/logo-principal.jpg")));
    EXPECT_EQ(Texto(QStringLiteral("select TELA_ABERTURA from CONFIG")), NaPasta(QStringLiteral("Img/logo-principal.jpg")));

    GravarTexto(NaPasta(QStringLiteral("Img/logo-login.jpg")), QStringLiteral("jpg"));
    GravarTexto(NaPasta(QStringLiteral("Img/logo-login.png")), QStringLiteral("png"));
    EXPECT_EQ(LogoDaTela(*dados, QStringLiteral("TELA_FUNDO_LOGIN"), QStringLiteral("login")),
              NaPasta(QStringLiteral("Img/logo-login.png")));
    // Only the three logo columns are read.
    EXPECT_EQ(LogoDaTela(*dados, QStringLiteral("SENHA_APP"), QStringLiteral("login")), QString());
}
}
