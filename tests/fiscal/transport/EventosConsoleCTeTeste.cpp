// The console's recovery and correction letter against the simulated
// authority, the comparison of a redone off-line CT-e with the stored one,
// and the redo offered after an off-line CT-e was refused.
#include "LojaCTe.h"

#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/ContingenciaCTe.h"
#include "fiscal/transport/TransmissaoCTe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "sim/sefaz/SefazSimulada.h"

namespace {
class EventosCTe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        comp = std::make_unique<TComponenteCTe>(config, certificado);
        comp->DefinirArquivoCAs(sim->ArquivoCA());
        comp->DefinirLimiteSegundos(2);
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            if (p.forma == TPedidoDialogo::Forma::Texto)
                return TRespostaDialogo{textos.isEmpty() ? -1 : 1, textos.isEmpty() ? QString() : textos.takeFirst()};
            for (int i = 0; i < respostas.size(); ++i)
                if (p.botoes.contains(respostas[i])) return TRespostaDialogo{int(p.botoes.indexOf(respostas.takeAt(i))), {}};
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        EnderecosCTe::DefinirBaseDeTeste({});
        comp.reset();
        sim.reset();
    }
    TSefazSimulada::TPasso Passo(int cStat, const QString& xMotivo = {}) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.xMotivo = xMotivo;
        return p;
    }
    QString Coluna(const char* c) {
        return Valor(QStringLiteral("select %1 from CTE_MASTER where CODIGO = %2").arg(QLatin1String(c)).arg(cte.Codigo));
    }
    // The fixture's CT-e signed; sent and authorised when `enviar`.
    QByteArray Assinado(bool enviar) {
        const TCTeMontado m = Montar();
        comp->LimparDocumentos();
        comp->Carregar(m.Xml);
        TContingenciaCTe::AssinarEValidar(*comp);
        const QByteArray assinado = comp->Xml();
        if (enviar) {
            TResultadoEnvioDFe r;
            TContingenciaCTe::Enviar(*comp, cte.Codigo, r);
            EXPECT_EQ(r.Desfecho, TDesfechoEnvioDFe::dvAutorizado) << r.Texto().toStdString();
        }
        Sql(QStringLiteral("update CTE_MASTER set CHAVE = '%1' where CODIGO = %2").arg(m.Chave).arg(cte.Codigo));
        TConsulta q(*con, QStringLiteral("update CTE_MASTER set XML = :X where CODIGO = :C"));
        q.Param("X").ComoTexto(QString::fromUtf8(assinado));
        q.Param("C").ComoInteiro(cte.Codigo);
        q.Executar();
        return assinado;
    }
    void Autorizado() {
        Assinado(true);
        Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'T' where CODIGO = %1").arg(cte.Codigo));
    }
    TResultadoEventoCTe Carta(const QString& grupo, const QString& campo, const QString& valor) {
        TCorrecaoCTe k;
        k.Grupo = grupo;
        k.Campo = campo;
        k.Valor = valor;
        return EnviarCartaCorrecaoCTe(*con, *comp, cte.Codigo, 1, k);
    }
    QString F3() {
        pedidos.clear();
        TTransmissaoCTe t(*con, *comp, cte.Codigo);
        t.Transmitir();
        return Coluna("SITUACAO");
    }
    QStringList Titulos() const {
        QStringList r;
        for (const TPedidoDialogo& p : pedidos) r << p.titulo;
        return r;
    }

    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TComponenteCTe> comp;
    std::vector<TPedidoDialogo> pedidos;
    QStringList respostas, textos;
};
}  // namespace

TEST_F(EventosCTe, RecuperarDuplicidadeSemChaveVoltaAberto) {
    Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'D', CHAVE = null where CODIGO = %1").arg(cte.Codigo));
    EXPECT_TRUE(RecuperarCTe(*con, *comp, cte.Codigo));
    EXPECT_EQ(Coluna("SITUACAO"), "A");
    EXPECT_TRUE(sim->Chamadas().empty());   // nothing asked of the authority
}

TEST_F(EventosCTe, RecuperarGuardaOProtocoloDoCTeQueAAutoridadeTem) {
    Assinado(true);
    Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'D', DATA = DATEADD(-3 DAY TO CURRENT_DATE) where CODIGO = %1").arg(cte.Codigo));
    EXPECT_TRUE(RecuperarCTe(*con, *comp, cte.Codigo));
    EXPECT_EQ(Coluna("SITUACAO"), "T");
    EXPECT_EQ(Coluna("PROTOCOLO"), sim->CTeAutorizados().value(Coluna("CHAVE")));
    EXPECT_TRUE(Coluna("XML").contains("<protCTe"));
    EXPECT_EQ(Coluna("DATA"), QDate::currentDate().toString("dd/MM/yyyy"));   // the issue date of the document
    // A CT-e the authority does not know changes nothing.
    Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'D', PROTOCOLO = null where CODIGO = %1").arg(cte.Codigo));
    sim->Roteirizar(Passo(217));
    EXPECT_FALSE(RecuperarCTe(*con, *comp, cte.Codigo));
    EXPECT_EQ(Coluna("SITUACAO || '|' || coalesce(PROTOCOLO, '-')"), "D|-");
}

TEST_F(EventosCTe, CartaDeCorrecaoRepeteSoAsCorrecoesRegistradas) {
    Autorizado();
    EXPECT_EQ(Carta("ide", "xDetRetira", "Retirar na doca 3").cStat, 135);
    sim->Roteirizar(Passo(999, "Rejeicao: teste"));
    EXPECT_FALSE(Carta("compl", "xObs", "Texto que a Sefaz recusou").registrado);
    const TResultadoEventoCTe r = Carta("rem", "xNome", "INDUSTRIA REMETENTE S/A");
    EXPECT_TRUE(r.registrado) << r.xMotivo.toStdString();
    const std::vector<TCorrecaoCTe> cartas = CorrecoesDoCTe(*con, cte.Codigo);
    ASSERT_EQ(cartas.size(), 3u);
    EXPECT_EQ(cartas[0].Sequencia, 3);   // newest first
    EXPECT_TRUE(cartas[0].Registrada);
    EXPECT_FALSE(cartas[1].Registrada);
    EXPECT_TRUE(cartas[2].Registrada);
    // The third letter carries the first and itself, each as item 1, and not the refused one.
    const QString terceira = Valor(QStringLiteral("select CORRECAO from CTE_CARTA where FK_CTE = %1 and SEQUENCIA = 3").arg(cte.Codigo));
    EXPECT_TRUE(terceira.startsWith("<?xml")) << terceira.left(80).toStdString();
    EXPECT_TRUE(terceira.contains("<procEventoCTe"));
    EXPECT_EQ(terceira.count("<infCorrecao>"), 2);
    EXPECT_EQ(terceira.count("<nroItemAlterado>1</nroItemAlterado>"), 2);
    EXPECT_TRUE(terceira.contains("Retirar na doca 3"));
    EXPECT_FALSE(terceira.contains("Texto que a Sefaz recusou"));
    EXPECT_TRUE(terceira.contains("<nSeqEvento>3</nSeqEvento>"));
    CertificadosDeTeste::Gravar(Artefato("cte-carta-de-correcao.xml"), terceira.toUtf8());
    EXPECT_TRUE(Xmlsec1Confere(Artefato("cte-carta-de-correcao.xml"), "infEvento"));
}

TEST_F(EventosCTe, CartaDeCorrecaoRecusaOQueOLayoutNaoLeva) {
    Autorizado();
    const auto recusa = [&](const QString& g, const QString& c, const QString& v) {
        try {
            Carta(g, c, v);
        } catch (const Excecao& e) {
            return e.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(recusa("", "xNome", "X"), "Informe o Grupo, o Campo e o Valor da correção.");
    EXPECT_EQ(recusa(QString(21, 'g'), "xNome", "X"), "Grupo e Campo: no máximo 20 caracteres cada.");
    EXPECT_EQ(recusa("rem", "xNome", QString(101, 'v')), "Valor da correção: no máximo 100 caracteres.");
    EXPECT_TRUE(CorrecoesDoCTe(*con, cte.Codigo).empty());
    Sql(QStringLiteral("update CTE_MASTER set SITUACAO = 'C' where CODIGO = %1").arg(cte.Codigo));
    EXPECT_EQ(recusa("rem", "xNome", "Nome"), "Só um CT-e TRANSMITIDO recebe carta de correção.");
    EXPECT_TRUE(sim->Chamadas().size() <= 3);   // the authorisation only
}

TEST_F(EventosCTe, CompararXmlRefeitoAcusaSoOQueMudou) {
    const QString antes = QString::fromUtf8(Assinado(false));
    QString d;
    TContingenciaCTe::CompararXmlRefeito(antes, antes, d);
    EXPECT_EQ(d, "");
    const QString vTPrest = antes.section("<vTPrest>", 1).section("</vTPrest>", 0, 0);
    ASSERT_EQ(vTPrest, "1500.00");
    struct Caso {
        QString de, para, diferenca;
    };
    const Caso casos[] = {
        {"<vTPrest>1500.00</vTPrest>", "<vTPrest>1500.005</vTPrest>", "valor da prestacao: era 1500.00, ficou 1500.01"},
        {"<vTPrest>1500.00</vTPrest>", "<vTPrest>1500.004</vTPrest>", ""},
        {"<CFOP>5353</CFOP>", "<CFOP>6353</CFOP>", "CFOP: era \"5353\", ficou \"6353\""},
        {"<vCarga>25000.00</vCarga>", "<vCarga>25100.00</vCarga>", "valor da carga: era 25000.00, ficou 25100.00"},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(antes.contains(c.de)) << c.de.toStdString();
        QString depois = antes;
        depois.replace(c.de, c.para);
        TContingenciaCTe::CompararXmlRefeito(antes, depois, d);
        EXPECT_EQ(d, c.diferenca) << c.para.toStdString();
    }
    TContingenciaCTe::CompararXmlRefeito(antes, "", d);
    EXPECT_EQ(d, "nao foi possivel ler os dois XML para comparar");
    TContingenciaCTe::CompararXmlRefeito(antes, "<CTe><infCte", d);
    EXPECT_TRUE(d.startsWith("nao foi possivel comparar os dois XML: ")) << d.toStdString();
}

TEST_F(EventosCTe, OfflineRecusadoRefeitoComDestinatarioMudadoNaoEnvia) {
    sim->Roteirizar(Passo(108));   // the authoriser is out
    sim->Roteirizar(Passo(108));   // and so is the state's SVC
    respostas << "Off-line";
    textos << "Sefaz do RS fora do ar desde cedo";
    ASSERT_EQ(F3(), "O") << Titulos().join(" | ").toStdString();
    const QString chave = Coluna("CHAVE");
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(225, "Rejeicao: teste"));
    EXPECT_EQ(F3(), "O");
    EXPECT_EQ(Coluna("CONT_RECUSA"), "225");
    const size_t chamadas = sim->Chamadas().size();

    // The recipient's IE changed in the register: the redone XML is another document.
    Sql("update CTE_DESTINATARIO set IE = '0290000019' where CODIGO = 1");
    sim->Roteirizar(Passo(107));
    respostas << "Refazer e enviar";
    EXPECT_EQ(F3(), "O");
    ASSERT_TRUE(Titulos().contains("O XML refeito mudou")) << Titulos().join(" | ").toStdString();
    const TPedidoDialogo& mudou = pedidos.back();
    EXPECT_EQ(mudou.titulo, "O XML refeito mudou");
    EXPECT_TRUE(mudou.detalhes.join('\n').contains("destinatario: era \"34028316000103 \", ficou \"34028316000103 0290000019\""))
        << mudou.detalhes.join('\n').toStdString();
    EXPECT_EQ(sim->Chamadas().size(), chamadas + 1);   // the status only: nothing sent
    EXPECT_EQ(Coluna("CHAVE"), chave);

    // The stored one goes, with the key of the DACTE that left.
    sim->Roteirizar(Passo(107));
    respostas << "Enviar o guardado";
    EXPECT_EQ(F3(), "T") << Titulos().join(" | ").toStdString();
    EXPECT_TRUE(sim->CTeAutorizados().contains(chave));
}

TEST_F(EventosCTe, OfflineRecusadoRefeitoSemMudancaSaiComAMesmaChave) {
    sim->Roteirizar(Passo(108));
    sim->Roteirizar(Passo(108));
    respostas << "Off-line";
    textos << "Sefaz do RS fora do ar desde cedo";
    ASSERT_EQ(F3(), "O");
    const QString chave = Coluna("CHAVE");
    const QString dhEmi = Coluna("XML").section("<dhEmi>", 1).section("</dhEmi>", 0, 0);
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(225, "Rejeicao: teste"));
    EXPECT_EQ(F3(), "O");
    // The observation is not among what a redo must keep: it may be corrected.
    Sql(QStringLiteral("update CTE_MASTER set OBS_CONTRIBUINTE = 'Entrega pela portaria 2' where CODIGO = %1").arg(cte.Codigo));
    sim->Roteirizar(Passo(107));
    respostas << "Refazer e enviar";
    EXPECT_EQ(F3(), "T") << Titulos().join(" | ").toStdString();
    EXPECT_EQ(Coluna("CHAVE"), chave);
    EXPECT_TRUE(Coluna("XML").contains("Entrega pela portaria 2"));
    EXPECT_EQ(Coluna("XML").section("<dhEmi>", 1).section("</dhEmi>", 0, 0), dhEmi);
    CertificadosDeTeste::Gravar(Artefato("cte-rodoviario-offline-refeito.xml"), Coluna("XML").toUtf8());
}

TEST_F(EventosCTe, HomologacaoLocalDoProgramaLevaOCTeAoSimulador) {
    EnderecosCTe::DefinirBaseDeTeste({});
    ASSERT_TRUE(EnderecosSefaz::DefinirHomologacaoLocal(sim->Base(), sim->ArquivoCA()));
    // A component with no CA of its own: the program's, as at start-up.
    TComponenteCTe programa(config, certificado);
    programa.DefinirLimiteSegundos(2);
    EXPECT_EQ(TContingenciaCTe::ConsultarStatus(programa, TFormaEmissao::teNormal).CStat, 107);
    EXPECT_FALSE(sim->Chamadas().empty());
    // Production never leaves for it.
    EXPECT_TRUE(EnderecosCTe::Endereco("RS", 1, TServicoCTe::StatusServico).startsWith("https://cte.svrs.rs.gov.br/"));
    EXPECT_TRUE(EnderecosCTe::Endereco("RS", 2, TServicoCTe::StatusServico).startsWith(sim->Base()));
    EnderecosSefaz::DefinirHomologacaoLocal({}, {});
    EXPECT_TRUE(EnderecosCTe::Endereco("RS", 2, TServicoCTe::StatusServico).startsWith("https://cte-homologacao.svrs.rs.gov.br/"));
}

TEST_F(EventosCTe, HomologacaoLocalDaSVCLevaSoOsPedidosDaSVCAoSeuSimulador) {
    EnderecosCTe::DefinirBaseDeTeste({});
    ASSERT_TRUE(EnderecosSefaz::DefinirHomologacaoLocal(sim->Base(), sim->ArquivoCA()));
    TSefazSimulada svc(NotasDeTeste::PastaEsquemas());
    svc.DefinirPapel(TSefazSimulada::TPapel::SVCSP);
    const QString porta = QString::number(svc.Porta());
    // Only an https address on 127.0.0.1 with its port, and only for a contingency authoriser.
    const std::pair<QString, QString> recusadas[] = {
        {"SVCSP", "http://127.0.0.1:" + porta},  {"SVCSP", "https://localhost:" + porta},
        {"SVCSP", "https://10.0.0.7:" + porta}, {"SVCSP", "https://127.0.0.1"},
        {"SVCSP", "https://127.0.0.1.example.com:" + porta}, {"SP", svc.Base()},
        {"SVRS", svc.Base()},                    {"SVCSP", {}},
    };
    for (const auto& [autorizador, base] : recusadas) {
        EXPECT_FALSE(EnderecosCTe::DefinirHomologacaoLocalDoAutorizador(autorizador, base)) << autorizador.toStdString() << " "
                                                                                            << base.toStdString();
        EXPECT_TRUE(EnderecosCTe::Endereco("RS", 2, TServicoCTe::StatusServico, "SVCSP").startsWith(sim->Base() + "/CTeWS/WS/"));
        EXPECT_TRUE(EnderecosCTe::Endereco("SP", 2, TServicoCTe::StatusServico).startsWith(sim->Base() + "/CTeWS/WS/"));
    }
    ASSERT_TRUE(EnderecosCTe::DefinirHomologacaoLocalDoAutorizador("SVCSP", svc.Base()));
    // The SVC's requests go to its server on SVC-SP's path; the state's and SVC-RS's stay with the state's.
    struct TCaso {
        QString uf, svcDoPedido;
        int tpAmb;
        QString inicio;
    };
    const TCaso casos[] = {
        {"RS", "SVCSP", 2, svc.Base() + "/CTeWS/WS/CTeStatusServicoV4.asmx"},
        {"PA", "SVCSP", 2, svc.Base() + "/CTeWS/WS/CTeStatusServicoV4.asmx"},
        {"RS", "SVCSP", 1, "https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx"},
        {"SP", "", 2, sim->Base() + "/CTeWS/WS/CTeStatusServicoV4.asmx"},
        {"RS", "", 2, sim->Base() + "/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx"},
        {"SP", "SVCRS", 2, sim->Base() + "/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx"},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(EnderecosCTe::Endereco(c.uf, c.tpAmb, TServicoCTe::StatusServico, c.svcDoPedido), c.inicio)
            << c.uf.toStdString() << " " << c.svcDoPedido.toStdString() << " " << c.tpAmb;
    // A component with no CA of its own, as at start-up: the SVC-SP status reaches the SVC's server only.
    TComponenteCTe programa(config, certificado);
    programa.DefinirLimiteSegundos(2);
    const size_t doEstado = sim->Chamadas().size();
    EXPECT_EQ(TContingenciaCTe::ConsultarStatus(programa, TFormaEmissao::teSVCSP).CStat, 107) << svc.UltimoErro().toStdString();
    EXPECT_EQ(svc.Chamadas().size(), 1u);
    EXPECT_EQ(sim->Chamadas().size(), doEstado);
    svc.DefinirPapel(TSefazSimulada::TPapel::SVCSP, false);
    EXPECT_EQ(TContingenciaCTe::ConsultarStatus(programa, TFormaEmissao::teSVCSP).CStat, 114);
    // A refused base drops the one taken before.
    EXPECT_FALSE(EnderecosCTe::DefinirHomologacaoLocalDoAutorizador("SVCSP", "http://127.0.0.1:" + porta));
    EXPECT_TRUE(EnderecosCTe::Endereco("RS", 2, TServicoCTe::StatusServico, "SVCSP").startsWith(sim->Base()));
    EnderecosSefaz::DefinirHomologacaoLocal({}, {});
}
