// New codes on a copy (key ranges per table), on the server (above blocks
// reserved to remote copies) and from a remote copy's reserved blocks.
#include "schema/CopiaLocal.h"

#include "core/data/Dados.h"

namespace {
QString kRemotoIni() { return QStringLiteral("[Copia]\r\nPAPEL=Q\r\nESTADO=OK\r\nPERFIL=QUINTAVERA\r\n"); }

class NumeracaoNaCopia : public ComModoLocal {
protected:
    void SetUp() override {
        ComModoLocal::SetUp();
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        InstalarPoliticaDeNumeracao(dados.Conexao, nullptr);
    }
    void TearDown() override {
        dados.Conexao.Desconectar();
        ComModoLocal::TearDown();
    }
    // The data module works on a copy when its connection is not the server's.
    void NaCopia(const QString& papel = QStringLiteral("C")) {
        dados.ParametrosDoServidor = QStringLiteral("Server=servidor\nDatabase=/loja.fdb");
        DefinirPapelLocal(papel);
        ExecutarScript(dados.Conexao, QStringLiteral("create table SYNC_LOCAL_ESTADO (ID integer not null primary key, "
                                                     "ESTADO char(1), VERSAO integer, PEDIDO char(1), PEDIDO_EM timestamp, "
                                                     "PEDIDO_POR varchar(100));\ncommit;\n"
                                                     "insert into SYNC_LOCAL_ESTADO (ID, ESTADO, VERSAO) values (1, 'L', 2);\n"
                                                     "create table SYNC_LOCAL_RESERVA (TABELA varchar(31) not null, INICIO bigint "
                                                     "not null, FIM bigint, PROXIMO bigint, primary key (TABELA, INICIO));\n"
                                                     "commit;\n"));
    }
    void Executar(const QString& sql) { ExecutarScript(dados.Conexao, sql + QStringLiteral(";\ncommit;\n")); }
    QString ErroDe(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    TBancoMigrado banco;
    TDados dados;
};
}

TEST(FaixasDaCopia, LimitesDasFaixas) {
    EXPECT_EQ(InicioDaFaixaDoNo(1), 2'000'000'000LL);
    EXPECT_EQ(FimDaFaixaDoNo(1), 2'004'999'999LL);
    EXPECT_EQ(InicioDaFaixaDoNo(25), 2'120'000'000LL);
    EXPECT_EQ(FimDaFaixaDoNo(25), 2'124'999'999LL);
    EXPECT_EQ(FimDaFaixaDoNo(26), 2'129'999'999LL);  // still an INTEGER key
    DefinirPapelLocal(QStringLiteral("C"));
    const QList<TPoliticaTabela>& l = ListaLocalAtual();
    // Ranges 1..26 each used by exactly one table of the cash-register list.
    QList<int> faixas;
    for (const TPoliticaTabela& t : l)
        if (t.Faixa > 0) faixas << t.Faixa;
    std::sort(faixas.begin(), faixas.end());
    ASSERT_EQ(faixas.size(), 26);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(faixas[i], i + 1);
    EXPECT_EQ(l[IndiceDaTabelaLocal(QStringLiteral("resumo_caixa"))].Destino, TDestinoLocal::dlSoLocal);
    EXPECT_EQ(l[IndiceDaTabelaLocal(QStringLiteral("CONTADOR_FISCAL"))].Destino, TDestinoLocal::dlMaximo);
    // A number the counter reserved goes up with the notes of the copy, like the pending ones.
    for (const char* t : {"NFE_NUMERO_PENDENTE", "NFE_NUMERO_RESERVADO"}) {
        const int i = IndiceDaTabelaLocal(QLatin1String(t));
        ASSERT_GE(i, 0) << t;
        EXPECT_EQ(l[i].Destino, TDestinoLocal::dlSobe) << t;
        EXPECT_EQ(l[i].Gerador, QStringLiteral("GEN_") + QLatin1String(t)) << t;
    }
    DefinirPapelLocal(QStringLiteral("q"));
    EXPECT_EQ(IndiceDaTabelaLocal(QStringLiteral("VENDAS_MASTER")), -1);
    EXPECT_EQ(ListaLocalAtual()[IndiceDaTabelaLocal(QStringLiteral("MENSAGEM_ZAP"))].Faixa, 18);
    EXPECT_EQ(IndiceDaChaveServidor(QStringLiteral(" compra "), QStringLiteral("id")), 9);
    EXPECT_EQ(IndiceDaChaveServidor(QStringLiteral("COMPRA"), QStringLiteral("CODIGO")), -1);
    DefinirPapelLocal(QStringLiteral("C"));
}

TEST_F(NumeracaoNaCopia, PrimeiraVendaDaCopiaEDaFaixaEContinuaPeloMaior) {
    NaCopia();
    EXPECT_EQ(dados.Numerador(QStringLiteral("VENDAS_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N")), 2'000'000'001);
    // Codes from the server (below) and from other ranges do not count.
    Executar(QStringLiteral("insert into RESUMO_CAIXA (CODIGO) values (77)"));
    Executar(QStringLiteral("insert into RESUMO_CAIXA (CODIGO) values (2080000009)"));
    EXPECT_EQ(dados.Numerador(QStringLiteral("RESUMO_CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N")), 2'080'000'010);
}

TEST_F(NumeracaoNaCopia, GeradorForaDaFaixaRecusaOCodigo) {
    NaCopia();
    EXPECT_EQ(ErroDe([&] { dados.Numerador(QStringLiteral("VENDAS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N")); }),
              QStringLiteral("O código novo de VENDAS_DETALHE (1) saiu da faixa da cópia deste caixa. Chame o suporte."));
    Executar(QStringLiteral("alter sequence GEN_VENDAS_DETALHE_ID restart with 2005000000"));
    EXPECT_EQ(dados.Numerador(QStringLiteral("VENDAS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N")), 2'005'000'001);
}

TEST_F(NumeracaoNaCopia, NoServidorOProximoCodigoPassaDosBlocosReservados) {
    Executar(QStringLiteral("insert into MARCA (CODIGO) values (400000)"));
    Executar(QStringLiteral("insert into MARCA (CODIGO) values (2000000100)"));  // carried up from a copy: ignored
    EXPECT_EQ(dados.Numerador(QStringLiteral("MARCA"), QStringLiteral("CODIGO"), QStringLiteral("N")), 400001);
    Executar(QStringLiteral("insert into SYNC_RESERVA (ID, TABELA, CAMPO, INICIO, FIM) values (1, 'MARCA', 'CODIGO', 500001, 501000)"));
    Executar(QStringLiteral("insert into SYNC_RESERVA (ID, TABELA, CAMPO, INICIO, FIM) values (2, 'PESSOA', 'CODIGO', 1, 900000)"));
    EXPECT_EQ(dados.Numerador(QStringLiteral("MARCA"), QStringLiteral("CODIGO"), QStringLiteral("N")), 501001);
    EXPECT_EQ(MaiorChaveDoServidor(dados.Conexao, nullptr, QStringLiteral("marca"), QStringLiteral("codigo")), 501000);
}

TEST_F(NumeracaoNaCopia, RemotoUsaOsBlocosReservadosAteAcabarem) {
    GravarCopiaIni(kRemotoIni());
    CriarArquivoDaCopia();
    TModoLocal::RegistrarPrograma({});
    ASSERT_TRUE(TModoLocal::Decidir());
    ASSERT_TRUE(TModoLocal::SempreNaCopia());
    NaCopia(QStringLiteral("Q"));
    Executar(QStringLiteral("insert into SYNC_LOCAL_RESERVA (TABELA, INICIO, FIM, PROXIMO) values ('PRODUTO', 501001, 501002, 501001)"));
    Executar(QStringLiteral("insert into SYNC_LOCAL_RESERVA (TABELA, INICIO, FIM, PROXIMO) values ('PRODUTO', 600001, 600001, 600001)"));
    auto numerar = [&] { return dados.Numerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N")); };
    EXPECT_EQ(ErroDe([] { TModoLocal::ProximaChaveReservada(QStringLiteral("PRODUTO")); }),
              QStringLiteral("A cópia deste computador ainda não está pronta para criar cadastro. Feche e abra o sistema."));
    QString msg;
    ASSERT_TRUE(TModoLocal::Armar(dados.Conexao, {}, msg)) << msg.toStdString();
    EXPECT_EQ(numerar(), 501001);
    EXPECT_EQ(numerar(), 501002);
    EXPECT_EQ(numerar(), 600001);
    const QString erro = ErroDe(numerar);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Os números que este computador reservou no servidor para criar produto acabaram")))
        << erro.toStdString();
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("PRODUTO: nenhum bloco com numero livre")).size(), 1);
    // Tables that are not server keys keep their own numbering.
    EXPECT_EQ(dados.Numerador(QStringLiteral("VENDAS_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N")), 1);
}

// The fiscal notes of a copy come from their own range, like every other
// table of the list: a sequence value outside it fails rather than giving a
// code the server hands out too.
TEST_F(NumeracaoNaCopia, NotasFiscaisDaCopiaNumeramNaFaixa) {
    NaCopia();
    struct Caso {
        const char* tabela;
        std::function<qint64()> numerar;
        const char* gerador;
        qint64 inicio;
    };
    const Caso casos[] = {
        {"NFCE_MASTER", [&] { return dados.CodigoNFCe(QStringLiteral("NFCE_MASTER")); }, "GEN_NFCE_MASTER", InicioDaFaixaDoNo(13)},
        {"NFCE_DETALHE", [&] { return dados.CodigoNFCe(QStringLiteral("NFCE_DETALHE")); }, "GEN_NFCE_DETALHE", InicioDaFaixaDoNo(14)},
        {"NFE_MASTER", [&] { return dados.CodigoNFe(QStringLiteral("NFE_MASTER")); }, "GEN_NFE_MASTER", InicioDaFaixaDoNo(20)},
        {"NFE_CARTA", [&] { return dados.CodigoNFe(QStringLiteral("nfe_carta")); }, "GEN_NFE_CARTA", InicioDaFaixaDoNo(24)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(ErroDe([&] { c.numerar(); }),
                  QStringLiteral("O código novo de %1 (1) saiu da faixa da cópia deste caixa. Chame o suporte.").arg(c.tabela));
        Executar(QStringLiteral("alter sequence %1 restart with %2").arg(QLatin1String(c.gerador)).arg(c.inicio));
        EXPECT_EQ(c.numerar(), c.inicio + 1);
    }
}

// On the server a sequence of a server key continues above the blocks reserved
// for remote copies; on the remote copy it draws from its reserved blocks.
TEST_F(NumeracaoNaCopia, SequenciaDeChaveDoServidorRespeitaAsReservas) {
    Executar(QStringLiteral("insert into SYNC_RESERVA (ID, TABELA, CAMPO, INICIO, FIM) values (1, 'ORCAMENTO', 'CODIGO', 5001, 6000)"));
    EXPECT_EQ(dados.ProximoCodigoGerador(QStringLiteral("ORCAMENTO"), QStringLiteral("CODIGO"), QStringLiteral("GEN_ORCAMENTO_ID")),
              6001);

    GravarCopiaIni(kRemotoIni());
    CriarArquivoDaCopia();
    TModoLocal::RegistrarPrograma({});
    ASSERT_TRUE(TModoLocal::Decidir());
    NaCopia(QStringLiteral("Q"));
    Executar(QStringLiteral("insert into SYNC_LOCAL_RESERVA (TABELA, INICIO, FIM, PROXIMO) values ('ORCAMENTO_ITEM', 7001, 7100, 7001)"));
    QString msg;
    ASSERT_TRUE(TModoLocal::Armar(dados.Conexao, {}, msg)) << msg.toStdString();
    EXPECT_EQ(dados.ProximoCodigoGerador(QStringLiteral("ORCAMENTO_ITEM"), QStringLiteral("CODIGO"),
                                         QStringLiteral("GEN_ORCAMENTO_ITEM_ID")),
              7001);
}
