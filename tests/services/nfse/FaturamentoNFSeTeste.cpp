// An order's services billed as NFS-e against the national issuer simulated
// on loopback: one signed DPS per LC116 code, the issuer's automatic re-sends,
// refusals and lost answers recorded without a second note, a refused record
// billed again under its own code and RPS, and the refusals before anything
// is written.
#include "services/nfse/LojaNFSeNacional.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
// xmlsec1 itself checks the signature of a DPS file.
bool Xmlsec1ConfereDPS(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--insecure"), QStringLiteral("--id-attr:Id"),
                                        QStringLiteral("http://www.sped.fazenda.gov.br/nfse:infDPS"), arquivo});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int Contar(const QStringList& dps, const QString& trecho) {
    int n = 0;
    for (const QString& x : dps) n += x.contains(trecho) ? 1 : 0;
    return n;
}
}  // namespace

TEST_F(LojaNFSeNacional, UmaNotaPorCodigoLC116ComAsLinhasLigadas) {
    Servico(1, "7.02", "2", "50");
    Servico(2, "14.01", "1", "80");
    Servico(3, "7.02", "1", "30");
    // The approximate taxes of 14.01 are in the table; 7.02 has none.
    Sql(QStringLiteral("update or insert into IBPT (CODIGO, TIPO, DESCRICAO, NACIONALFEDERAL, ESTADUAL, MUNICIPAL) values ('1401', "
                       "'2', 'MANUTENCAO', 13.45, 0, 2) matching (CODIGO)"));
    const TResultadoNFSeOS r = Faturar();
    EXPECT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Emitidas, 2);
    EXPECT_EQ(r.ComErro, 0);
    EXPECT_EQ(r.Mensagem.toStdString(), "LC116 7.02: NFS-e 1 autorizada.\r\nLC116 14.01: NFS-e 2 autorizada.\r\n");
    EXPECT_EQ(Registros(), "2|1,2|2");
    EXPECT_EQ(Texto("select list(D.FK_OS_DETALHE || ':' || M.COD_SERVICO_LC116 || ':' || M.VALOR_SERVICOS, ',') from "
                    "(select * from NFSE_DETALHE order by FK_OS_DETALHE) D join NFSE_MASTER M on M.CODIGO = D.FK_NFSE"),
              "1:7.02:130.00,2:14.01:80.00,3:7.02:130.00");
    EXPECT_EQ(Texto("select list(char_length(CHAVE_NACIONAL), ',') from NFSE_MASTER"), "50,50");
    EXPECT_EQ(Texto("select AMBIENTE from NFSE_MASTER where NUMERO_RPS = 1"), "0");
    const QStringList dps = sim->Recebidas();
    ASSERT_EQ(dps.size(), 2);
    EXPECT_TRUE(dps[0].contains("<cTribNac>070201</cTribNac>"));
    EXPECT_TRUE(dps[1].contains("<cTribNac>140101</cTribNac>"));
    EXPECT_TRUE(dps[0].contains("<vServ>130.00</vServ>"));
    EXPECT_TRUE(dps[0].contains("<totTrib><indTotTrib>0</indTotTrib></totTrib>"));
    EXPECT_TRUE(dps[1].contains("<pTotTrib><pTotTribFed>13.45</pTotTribFed><pTotTribEst>0.00</pTotTribEst><pTotTribMun>2.00"
                                "</pTotTribMun></pTotTrib>"));
    // Each DPS sent checks with xmlsec1 itself.
    for (int i = 0; i < dps.size(); ++i) {
        const QString arquivo = QDir(certificados.path()).filePath(QStringLiteral("dps%1.xml").arg(i));
        CertificadosDeTeste::Gravar(arquivo, dps[i].toUtf8());
        EXPECT_TRUE(Xmlsec1ConfereDPS(arquivo)) << i;
    }
    // The lines are on live notes: nothing is left to bill.
    const TResultadoNFSeOS outra = Faturar();
    EXPECT_FALSE(outra.Sucesso);
    EXPECT_EQ(outra.Mensagem.toStdString(), "Nenhum servico pendente de NFS-e nesta OS.");
    EXPECT_EQ(sim->Notas().size(), 2);
}

TEST_F(LojaNFSeNacional, DescontoDaOSEspalhadoPelasLinhas) {
    Sql(QStringLiteral("update OS_MASTER set SUBTOTAL_SERVICOS = 200, TOTAL_SERVICOS = 180 where CODIGO = 100"));
    Servico(1, "7.02", "1", "100");
    Servico(2, "7.02", "2", "50");
    const TResultadoNFSeOS r = Faturar();
    ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(Texto("select list(FK_OS_DETALHE || ':' || PRECO || ':' || TOTAL, ',') from (select * from NFSE_DETALHE order "
                    "by FK_OS_DETALHE)"),
              "1:90.0000:90.00,2:45.0000:90.00");
    EXPECT_EQ(Texto("select VALOR_SERVICOS || '|' || VALOR_ISS from NFSE_MASTER"), "180.00|9.00");
    EXPECT_TRUE(sim->Recebidas().value(0).contains("<vServ>180.00</vServ>"));
}

// The national issuer's three known refusals are answered by one re-send
// each, at most; what it still refuses is reported with its remedy.
TEST_F(LojaNFSeNacional, ReenviosAutomaticosDoEmissorNacional) {
    enum Regra { RecusaAliquota = 1, ExigeAliquota = 2, RecusaIM = 4, ExigeIM = 8 };
    const struct {
        const char* nome;
        int regras;
        const char* aliquota;
        int envios;
        int emitidas;
        const char* comAliquota;   // per send: 1 when pAliq went
        const char* comIM;         // per send: 1 when the IM went
        QString trecho;            // in the message
    } casos[] = {
        {"E0600", RecusaAliquota, "5", 2, 1, "10", "11", QStringLiteral("autorizada")},
        {"E0600 e depois E0619", RecusaAliquota | ExigeAliquota, "5", 2, 0, "10", "11", QStringLiteral("E0619 - ")},
        {"E0619 sem aliquota", ExigeAliquota, "0", 1, 0, "0", "1",
         QStringLiteral("A prefeitura exige a alíquota do ISS nesta nota e o serviço está sem ela")},
        {"E0120", RecusaIM, "5", 2, 1, "11", "10", QStringLiteral("autorizada")},
        {"E0116", ExigeIM, "5", 1, 0, "1", "1", QStringLiteral("O emissor nacional exige a Inscrição Municipal do prestador")},
    };
    // A Simples company whose ISS is retained sends the rate in the DPS.
    Sql(QStringLiteral("update EMPRESA set CRT = '1' where CODIGO = 1"));
    int linha = 0, enviados = 0;
    for (const auto& c : casos) {
        sim->RecusarAliquota(c.regras & RecusaAliquota);
        sim->ExigirAliquota(c.regras & ExigeAliquota);
        sim->RecusarIM(c.regras & RecusaIM);
        sim->ExigirIM(c.regras & ExigeIM);
        Sql(QStringLiteral("delete from OS_DETALHE"));
        Servico(++linha, "7.02", "1", "100", c.aliquota);
        Sql(QStringLiteral("update OS_DETALHE set ISS_RETIDO = 'S'"));
        const TResultadoNFSeOS r = Faturar();
        const QStringList dps = sim->Recebidas().mid(enviados);
        enviados += dps.size();
        ASSERT_EQ(dps.size(), c.envios) << c.nome;
        QString aliq, im;
        for (const QString& x : dps) {
            aliq += x.contains(QLatin1String("<pAliq>")) ? QLatin1Char('1') : QLatin1Char('0');
            im += x.contains(QLatin1String("<IM>")) ? QLatin1Char('1') : QLatin1Char('0');
        }
        EXPECT_EQ(aliq.toStdString(), c.comAliquota) << c.nome;
        EXPECT_EQ(im.toStdString(), c.comIM) << c.nome;
        EXPECT_EQ(r.Emitidas, c.emitidas) << c.nome;
        EXPECT_EQ(r.ComErro, 1 - c.emitidas) << c.nome;
        EXPECT_EQ(r.SemResposta, 0) << c.nome;
        EXPECT_TRUE(r.Mensagem.contains(c.trecho)) << c.nome << ": " << r.Mensagem.toStdString();
    }
}

TEST_F(LojaNFSeNacional, PaginaNoLugarDaRespostaSemNotaFicaEmErroEVoltaComOMesmoRPS) {
    Servico(1, "7.02");
    sim->ResponderBruto(503, "<!DOCTYPE html><html><head><title>Servico em manutencao</title></head><body>volte logo</body></html>");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.ComErro, 1);
    EXPECT_EQ(r.SemResposta, 1);
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("O endereço da prefeitura respondeu uma página de internet (\"Servico em "
                                                   "manutencao\"), e não o serviço de NFS-e.")))
        << r.Mensagem.toStdString();
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("X999 - a resposta não veio do serviço de NFS-e")));
    // The national issuer was asked for the DPS before anything else: it has no note.
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("O ambiente nacional não tem, até agora, NFS-e gerada pela DPS do RPS 1.")));
    EXPECT_EQ(Registros(), "4|1");
    const QString codigo = Texto("select CODIGO from NFSE_MASTER");
    // Billed again: the refused record's code and RPS, now authorised.
    const TResultadoNFSeOS outra = Faturar();
    EXPECT_TRUE(outra.Sucesso) << outra.Mensagem.toStdString();
    EXPECT_EQ(Registros(), "2|1");
    EXPECT_EQ(Texto("select CODIGO from NFSE_MASTER"), codigo);
    EXPECT_EQ(Texto("select count(*) from NFSE_DETALHE"), "1");
    EXPECT_EQ(sim->Notas().size(), 1);
}

TEST_F(LojaNFSeNacional, RespostaPerdidaNaoViraSegundaNota) {
    Servico(1, "7.02");
    sim->PerderProximaResposta();
    const TResultadoNFSeOS r = Faturar();
    EXPECT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Emitidas, 1);
    EXPECT_EQ(r.ComErro, 0);
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("NFS-e 1 autorizada: a DPS do RPS 1 já tinha gerado a nota, e ela foi trazida "
                                                   "do ambiente nacional.")))
        << r.Mensagem.toStdString();
    EXPECT_EQ(Registros(), "2|1");
    EXPECT_EQ(Texto("select NUMERO_NFSE || '|' || char_length(CHAVE_NACIONAL) from NFSE_MASTER"), "1|50");
    EXPECT_EQ(Faturar().Mensagem.toStdString(), "Nenhum servico pendente de NFS-e nesta OS.");
    EXPECT_EQ(sim->Notas().size(), 1);
    EXPECT_EQ(sim->Recebidas().size(), 1);
}

TEST_F(LojaNFSeNacional, DPSJaUsadaPorOutraNotaTomaOutroRPS) {
    sim->Registrar(QStringLiteral("DPS15014022") + LojaNFSe::Cnpj + QStringLiteral("00001") + QStringLiteral("1").rightJustified(15, '0'));
    Servico(1, "7.02");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_EQ(r.ComErro, 1);
    EXPECT_EQ(r.SemResposta, 0);
    EXPECT_TRUE(Texto("select MOTIVO from NFSE_MASTER").startsWith(QStringLiteral("E0014 (outra nota): o RPS 1 já gerou a NFS-e 1")))
        << Texto("select MOTIVO from NFSE_MASTER").toStdString();
    // That record is not taken over: the next billing uses a new RPS.
    const TResultadoNFSeOS outra = Faturar();
    EXPECT_TRUE(outra.Sucesso) << outra.Mensagem.toStdString();
    EXPECT_EQ(Registros(), "4|1,2|2");
}

TEST_F(LojaNFSeNacional, HomologacaoValidaSemEmitir) {
    Sql(QStringLiteral("update EMPRESA set NFSE_AMBIENTE = '1' where CODIGO = 1"));
    Servico(1, "7.02");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Emitidas, 1);
    EXPECT_EQ(r.Mensagem.toStdString(), "LC116 7.02: TESTE OK - XML validado pela prefeitura (nota NAO emitida; simulacao com numero 1).\r\n");
    EXPECT_EQ(Registros(), "4|1");
    EXPECT_EQ(Texto("select AMBIENTE from NFSE_MASTER"), "1");
    EXPECT_TRUE(sim->Recebidas().value(0).contains("<tpAmb>2</tpAmb>"));
}

// What stops the billing before anything is written or sent.
TEST_F(LojaNFSeNacional, RecusasAntesDeGravar) {
    const struct {
        QStringList preparo;
        QString mensagem;
    } casos[] = {
        {{QStringLiteral("update OS_MASTER set SITUACAO = 'A'")}, QStringLiteral("Somente OS CONCLUIDA pode ser faturada.")},
        {{QStringLiteral("update OS_MASTER set FK_EMPRESA = 2")}, QStringLiteral("A OS pertence a outra empresa.")},
        {{QStringLiteral("update OS_MASTER set FK_CLIENTE = 0")},
         QStringLiteral("A NFS-e exige cliente identificado. Vincule um cliente a OS antes de faturar.")},
        {{QStringLiteral("update PESSOA set CNPJ = '1122233300018' where CODIGO = 50")},
         QStringLiteral("Cliente sem CPF/CNPJ valido no cadastro.")},
        {{QStringLiteral("update PESSOA set BAIRRO = '', CEP = '6603500' where CODIGO = 50")},
         QStringLiteral("O endereço do cliente MARIA está incompleto, e a NFS-e deste município não é aceita sem ele.\r\nFalta "
                        "preencher: Bairro, CEP.\r\n\r\nComplete o cadastro em Pessoas > Contatos (no Número, use S/N quando o "
                        "imóvel não tiver) e fature de novo.")},
        {{QStringLiteral("update OS_DETALHE set COD_SERVICO_LC116 = null where CODIGO = 2")},
         QStringLiteral("Servicos SEM codigo LC116 (informe no cadastro do servico/produto e fature novamente):\r\n- ITEM 2\r\n")},
        {{QStringLiteral("update OS_DETALHE set QTD = 0")}, QStringLiteral("Nenhum servico pendente de NFS-e nesta OS.")},
        {{QStringLiteral("update EMPRESA set CIDADE = 'ATLANTIDA' where CODIGO = 1")},
         QStringLiteral("Municipio da empresa (\"ATLANTIDA\") nao encontrado na tabela IBGE. Confira o cadastro da empresa.")},
        // A CNPJ written with dots, a slash and a dash is the taker's 14 characters.
        {{QStringLiteral("update PESSOA set CNPJ = '11.444.777/0001-61' where CODIGO = 50"), QStringLiteral("update OS_DETALHE set QTD = 0")},
         QStringLiteral("Nenhum servico pendente de NFS-e nesta OS.")},
    };
    Servico(1, "7.02");
    Servico(2, "7.02");
    for (const auto& c : casos) {
        Sql(QStringLiteral("update OS_MASTER set SITUACAO = 'F', FK_EMPRESA = 1, FK_CLIENTE = 50"));
        Sql(QStringLiteral("update OS_DETALHE set QTD = 1, COD_SERVICO_LC116 = '7.02'"));
        for (const QString& s : LojaNFSe::Cadastro()) Sql(s);
        Sql(QStringLiteral("update PESSOA set CNPJ = '529.982.247-25' where CODIGO = 50"));
        for (const QString& s : c.preparo) Sql(s);
        const TResultadoNFSeOS r = Faturar();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(r.Mensagem.toStdString(), c.mensagem.toStdString());
        EXPECT_EQ(r.Emitidas + r.ComErro + r.Pendentes, 0);
    }
    EXPECT_EQ(Texto("select count(*) from NFSE_MASTER"), "0");
    EXPECT_TRUE(sim->Recebidas().isEmpty());
}

// A record left pending by an interrupted billing goes only when the national
// issuer has no note for its DPS; when it has one, the record takes it.
TEST_F(LojaNFSeNacional, PendenteEnviadaSoSaiSemNotaNoEmissor) {
    Servico(1, "7.02");
    Servico(2, "14.01");
    // RPS 1 never reached the issuer, RPS 2 became a note; both records are
    // then left pending with their environment, as a billing killed mid-send leaves them.
    sim->ResponderBruto(503, "<html><title>fora</title></html>");
    ASSERT_EQ(Faturar().Emitidas, 1);
    Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '1', MOTIVO = null, NUMERO_NFSE = null, XML = null, CHAVE_NACIONAL = null"));
    ASSERT_EQ(Registros(), "1|1,1|2");
    TDmNFSe& nfse = DmNFSe(*dados);
    QString msg;
    const int primeiro = Texto("select CODIGO from NFSE_MASTER where NUMERO_RPS = 1").toInt();
    const int segundo = Texto("select CODIGO from NFSE_MASTER where NUMERO_RPS = 2").toInt();
    EXPECT_TRUE(nfse.ExcluirRegistroNFSe(primeiro, msg)) << msg.toStdString();
    EXPECT_FALSE(nfse.ExcluirRegistroNFSe(segundo, msg));
    EXPECT_EQ(Texto("select count(*) from NFSE_MASTER where NUMERO_RPS = 1"), "0");
    EXPECT_EQ(Texto("select count(*) from NFSE_DETALHE where FK_OS_DETALHE = 1"), "0");
    EXPECT_EQ(Registros(), "2|2");
    EXPECT_EQ(Texto("select NUMERO_NFSE from NFSE_MASTER"), "1");
}

// A write that fails for the second group ends the billing, and the first
// group's authorised note is still in the message and the counters.
TEST_F(LojaNFSeNacional, FalhaAoGravarUmGrupoMantemOsJaAutorizados) {
    Sql(QStringLiteral("create exception E_NFSE_TESTE 'disco cheio'"));
    Sql(QStringLiteral("create trigger T_NFSE_TESTE for NFSE_MASTER before insert as begin if (new.COD_SERVICO_LC116 = '14.01') then "
                       "exception E_NFSE_TESTE; end"));
    Servico(1, "7.02");
    Servico(2, "14.01");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Emitidas, 1);
    EXPECT_TRUE(r.Mensagem.startsWith(QStringLiteral("LC116 7.02: NFS-e 1 autorizada.\r\nFalha ao gravar a NFS-e (grupo LC116 14.01): ")))
        << r.Mensagem.toStdString();
    EXPECT_EQ(Registros(), "2|1");
    EXPECT_EQ(Texto("select count(*) from NFSE_DETALHE where FK_OS_DETALHE = 2"), "0");
    EXPECT_EQ(sim->Recebidas().size(), 1);
}
