// The NFS-e engine on a migrated database: settings read at each use, RPS
// numbers from the counter row, the next number set under its check, and the
// deletion of records that never became notes.
#include "services/OSDeTeste.h"
#include "services/nfse/DmNFSe.h"

namespace {
class NFSeDaLoja : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        nfse = std::make_unique<TDmNFSe>(*dados);
    }
    void TearDown() override {
        TDmNFSe::DefinirConsultaDoRegistro(nullptr);
        nfse.reset();
        LojaComOS::TearDown();
    }
    // A record of the company with its RPS, state and optional protocol/environment.
    void Registro(int codigo, int rps, const char* situacao, const char* serie = "1", const char* protocolo = nullptr,
                  const char* ambiente = nullptr) {
        Sql(QStringLiteral("insert into NFSE_MASTER (CODIGO, FK_OS, FKEMPRESA, NUMERO_RPS, SERIE_RPS, SITUACAO, PROTOCOLO, "
                           "AMBIENTE) values (%1, 1, 1, %2, '%3', '%4', %5, %6)")
                .arg(codigo)
                .arg(rps)
                .arg(QLatin1String(serie), QLatin1String(situacao),
                     protocolo ? QStringLiteral("'%1'").arg(QLatin1String(protocolo)) : QStringLiteral("null"),
                     ambiente ? QStringLiteral("'%1'").arg(QLatin1String(ambiente)) : QStringLiteral("null")));
        Sql(QStringLiteral("insert into NFSE_DETALHE (CODIGO, FK_NFSE, DESCRICAO) values (%1, %1, 'SERVICO')").arg(codigo));
    }
    QString Contador(const char* serie = "1") {
        return Valor(QStringLiteral("select ULTIMO_NUMERO from CONTADOR_FISCAL where FKEMPRESA = 1 and MODELO = 'RPS' and "
                                    "SERIE = '%1'")
                         .arg(QLatin1String(serie)))
            .toString();
    }
    int Registros() { return Valor(QStringLiteral("select count(*) from NFSE_MASTER")).toInt(); }
    int Linhas() { return Valor(QStringLiteral("select count(*) from NFSE_DETALHE")).toInt(); }
    std::unique_ptr<TDmNFSe> nfse;
};

// A consult that answers as told and counts its calls.
struct TConsultaFixa : IConsultaRegistroNFSe {
    explicit TConsultaFixa(TNotaDoRegistro r) : resposta(r) {}
    TNotaDoRegistro ConsultarNotaDoRegistro(int) override {
        ++chamadas;
        return resposta;
    }
    TNotaDoRegistro resposta;
    int chamadas = 0;
};
}  // namespace

TEST_F(NFSeDaLoja, ConfiguracoesLidasACadaUsoComPadroes) {
    EXPECT_EQ(nfse->SerieRPS(), "1");   // empty series
    EXPECT_TRUE(nfse->AmbienteHomologacao());   // empty environment is homologation
    Sql(QStringLiteral("update EMPRESA set NFSE_SERIE_RPS = ' 7 ', NFSE_AMBIENTE = 0 where CODIGO = 1"));
    EXPECT_EQ(nfse->SerieRPS(), "7");
    EXPECT_FALSE(nfse->AmbienteHomologacao());
    Sql(QStringLiteral("update EMPRESA set NFSE_AMBIENTE = 1 where CODIGO = 1"));
    EXPECT_TRUE(nfse->AmbienteHomologacao());
    EXPECT_EQ(nfse->LerCampoParametros(QStringLiteral("PATH_NFSE"), QStringLiteral("padrao")), "padrao");   // no row
    // Only plain column names reach the SQL.
    EXPECT_THROW(nfse->LerCampoEmpresa(QStringLiteral("CODIGO from EMPRESA --")), std::exception);
    EXPECT_THROW(nfse->LerCampoEmpresa(QStringLiteral("nfse_serie_rps")), std::exception);
}

TEST_F(NFSeDaLoja, PrimeiroRPSSemContadorEhOMaiorMaisUm) {
    ASSERT_EQ(Contador(), "");   // the company came after the migration: no counter row
    Registro(1, 41, "4");
    Registro(2, 7, "2", "2");    // another series does not count
    EXPECT_EQ(nfse->ProximoRPSPrevisto(QStringLiteral("1")), 42);
    EXPECT_EQ(Contador(), "");   // foreseen, not taken
    EXPECT_EQ(nfse->ProximoNumeroRPS(), 42);
    EXPECT_EQ(Contador(), "42");
    EXPECT_EQ(nfse->ProximoNumeroRPS(), 43);
    EXPECT_EQ(nfse->ProximoRPSPrevisto(QStringLiteral("1")), 44);
    // A series with no records at all starts at 1; a freshly seeded counter gives 1 too.
    EXPECT_EQ(nfse->ProximoRPSPrevisto(QStringLiteral("9")), 1);
    Sql(QStringLiteral("insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO, NUMERO_INICIAL) values "
                       "(1, 'RPS', '5', 0, 0)"));
    EXPECT_EQ(nfse->ProximoRPSPrevisto(QStringLiteral("5")), 1);
}

TEST_F(NFSeDaLoja, ProximoRPSNaoVoltaSobreNotas) {
    Registro(1, 10, "2");
    Registro(2, 11, "4");   // refused: the counter may go back over it
    const QString acima10 = QStringLiteral("O próximo número do RPS tem de ser maior que 10, o último que já virou NFS-e na "
                                           "série 1 neste sistema.");
    const struct { int proximo; bool valido; QString msg; } casos[] = {
        {11, true, {}},
        {10, false, acima10},
        {3, false, acima10},
        {0, false, QStringLiteral("Informe o próximo número do RPS (1 ou mais).")},
        {-5, false, QStringLiteral("Informe o próximo número do RPS (1 ou mais).")},
    };
    for (const auto& c : casos) {
        QString msg = QStringLiteral("lixo");
        EXPECT_EQ(nfse->ProximoRPSValido(QStringLiteral("1"), c.proximo, msg), c.valido) << c.proximo;
        EXPECT_EQ(msg, c.msg) << c.proximo;
    }
    // Pending and cancelled records count as notes too.
    Registro(3, 20, "3");
    QString msg;
    EXPECT_FALSE(nfse->ProximoRPSValido(QStringLiteral("1"), 20, msg));
    EXPECT_TRUE(nfse->ProximoRPSValido(QStringLiteral("1"), 21, msg));
}

TEST_F(NFSeDaLoja, GravarProximoRPSConfereSobATravaDoContador) {
    QString msg;
    ASSERT_TRUE(nfse->GravarProximoRPS(QStringLiteral("1"), 50, msg)) << msg.toStdString();
    EXPECT_EQ(Contador(), "49");   // no row: inserted
    EXPECT_EQ(nfse->ProximoNumeroRPS(), 50);
    ASSERT_TRUE(nfse->GravarProximoRPS(QStringLiteral("1"), 60, msg));
    EXPECT_EQ(Contador(), "59");   // the row updated
    // A record written after the screen's check (another computer's billing)
    // is seen by the write itself: refused, the counter untouched.
    Registro(1, 70, "1");
    EXPECT_FALSE(nfse->GravarProximoRPS(QStringLiteral("1"), 65, msg));
    EXPECT_EQ(msg, QStringLiteral("O próximo número do RPS tem de ser maior que 70, o último que já virou NFS-e na série 1 "
                                  "neste sistema."));
    EXPECT_EQ(Contador(), "59");
    EXPECT_FALSE(nfse->GravarProximoRPS(QStringLiteral("1"), 0, msg));
    EXPECT_EQ(Contador(), "59");
}

TEST_F(NFSeDaLoja, AmbienteDoEnvioDoRegistro) {
    Registro(1, 1, "1", "1", nullptr, "0");
    Registro(2, 2, "1");
    EXPECT_EQ(nfse->AmbienteDoEnvio(1), "0");
    EXPECT_EQ(nfse->AmbienteDoEnvio(2), "");   // not recorded
    EXPECT_EQ(nfse->AmbienteDoEnvio(99), "");
}

TEST_F(NFSeDaLoja, ExcluiSoOQueNuncaVirouNota) {
    Registro(1, 1, "2");
    Registro(2, 2, "3");
    Registro(3, 3, "1");   // pending, never sent
    Registro(4, 4, "4");
    QString msg;
    const QString soPendente = QStringLiteral("Só registro PENDENTE ou com ERRO pode ser excluído. Nota autorizada se "
                                              "cancela; cancelada fica no histórico.");
    EXPECT_FALSE(nfse->ExcluirRegistroNFSe(1, msg));
    EXPECT_EQ(msg, soPendente);
    EXPECT_FALSE(nfse->ExcluirRegistroNFSe(2, msg));
    EXPECT_EQ(msg, soPendente);
    EXPECT_FALSE(nfse->ExcluirRegistroNFSe(99, msg));
    EXPECT_EQ(msg, QStringLiteral("Registro não encontrado."));
    EXPECT_EQ(Registros(), 4);
    EXPECT_TRUE(nfse->ExcluirRegistroNFSe(3, msg)) << msg.toStdString();
    EXPECT_TRUE(nfse->ExcluirRegistroNFSe(4, msg)) << msg.toStdString();
    EXPECT_EQ(Registros(), 2);
    EXPECT_EQ(Linhas(), 2);   // their lines went with them
}

TEST_F(NFSeDaLoja, PendenteEnviadoSoSaiDepoisDeConsultaSemNota) {
    Registro(1, 1, "1", "1", "PROT-123");
    Registro(2, 2, "1", "1", nullptr, "1");
    QString msg;
    // No consult installed: what may be a note stays.
    EXPECT_FALSE(nfse->ExcluirRegistroNFSe(1, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Este RPS já foi enviado e pode ter virado nota."))) << msg.toStdString();
    auto comNota = std::make_shared<TConsultaFixa>(TNotaDoRegistro::ComNota);
    TDmNFSe::DefinirConsultaDoRegistro(comNota);
    EXPECT_FALSE(nfse->ExcluirRegistroNFSe(2, msg));
    EXPECT_EQ(comNota->chamadas, 1);
    auto semResposta = std::make_shared<TConsultaFixa>(TNotaDoRegistro::SemResposta);
    TDmNFSe::DefinirConsultaDoRegistro(semResposta);
    EXPECT_FALSE(nfse->ExcluirRegistroNFSe(2, msg));
    EXPECT_EQ(Registros(), 2);
    auto semNota = std::make_shared<TConsultaFixa>(TNotaDoRegistro::SemNota);
    TDmNFSe::DefinirConsultaDoRegistro(semNota);
    EXPECT_TRUE(nfse->ExcluirRegistroNFSe(1, msg)) << msg.toStdString();
    EXPECT_TRUE(nfse->ExcluirRegistroNFSe(2, msg)) << msg.toStdString();
    EXPECT_EQ(Registros(), 0);
    EXPECT_EQ(Linhas(), 0);
}

TEST(CodigosCIndOp, VinteESeisCodigosNoIndicadorDeIncidencia) {
    ASSERT_EQ(CodigosCIndOp.size(), 26);
    EXPECT_EQ(CodigosCIndOp.first(), "050101=Servico fisico em bem movel - na loja/bancada (assistencia)");
    for (const QString& e : CodigosCIndOp) EXPECT_EQ(e.indexOf(QLatin1Char('=')), 6) << e.toStdString();
}

TEST_F(NFSeDaLoja, ChavesDosRegistrosVemDeGeradores) {
    const int a = dados->Numerador(QStringLiteral("NFSE_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    const int b = dados->Numerador(QStringLiteral("NFSE_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    EXPECT_NE(a, b);   // two takes without an insert between them: MAX+1 would give the same key twice
    EXPECT_EQ(Valor(QStringLiteral("select gen_id(GEN_NFSE_MASTER_ID, 0) from RDB$DATABASE")).toInt(), b);
    const int l1 = dados->Numerador(QStringLiteral("NFSE_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    const int l2 = dados->Numerador(QStringLiteral("NFSE_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    EXPECT_NE(l1, l2);
}
