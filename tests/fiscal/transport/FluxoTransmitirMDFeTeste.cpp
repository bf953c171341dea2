// F3 of the MDF-e against the simulated authority, with every dialog
// recorded and answered by script: the company check, the normal road, a
// send without an answer and its resend under the same key, the off-line
// emission with its DAMDFE, the hours left while the authority is down, a
// refusal and the redo with the same key.
#include "LojaMDFe.h"

#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/mdfe/ContingenciaMDFe.h"
#include "fiscal/transport/mdfe/DamdfeMDFe.h"
#include "platform/base/Excecao.h"
#include "fiscal/transport/mdfe/TransmissaoMDFe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
class FluxoMDFe : public LojaMDFe {
protected:
    void SetUp() override {
        LojaMDFe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosMDFe::DefinirBaseDeTeste(sim->Base());
        comp.tpAmb = 2;
        comp.pastaEsquemas = NotasDeTeste::PastaEsquemas();
        comp.arquivoCAs = sim->ArquivoCA();
        comp.limiteSegundos = 2;
        comp.certificado = certificado;
        Sql(QStringLiteral("update VENDAS_PARAMETROS set MDFE_PATH_MDFE = '%1' where EMPRESA = 1").arg(pasta.path()));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            dialogos << p.titulo;
            for (int i = 0; i < respostas.size(); ++i)
                if (p.botoes.contains(respostas[i])) return TRespostaDialogo{int(p.botoes.indexOf(respostas.takeAt(i))), {}};
            return TRespostaDialogo{p.padrao, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        EnderecosMDFe::DefinirBaseDeTeste({});
        sim.reset();
    }
    static TSefazSimulada::TPasso Passo(int cStat, int semResposta = 0) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.segundosSemResposta = semResposta;
        return p;
    }
    QString F3() {
        dialogos.clear();
        pedidos.clear();
        TTransmissaoMDFe(*con, comp, 1, 7).Transmitir();
        return Coluna("SITUACAO");
    }
    QString Coluna(const char* c) { return Valor(QStringLiteral("select %1 from MDFE_MASTER where CODIGO = 1").arg(QLatin1String(c))); }
    // The first send reaches nobody and the key query does not know it.
    void PrimeiroEnvioSemResposta() {
        sim->Roteirizar(Passo(107));      // status
        sim->Roteirizar(Passo(999, 5));   // the manifest: held, never answered
        sim->Roteirizar(Passo(217));      // the key query
        EXPECT_EQ(F3(), "A");
        EXPECT_EQ(dialogos, QStringList{"A Sefaz não respondeu"});
        EXPECT_FALSE(Coluna("ENVIO_SEM_RESPOSTA").isEmpty());
    }
    std::unique_ptr<TSefazSimulada> sim;
    TComponenteMDFe comp;
    QTemporaryDir pasta;
    QStringList dialogos, respostas;
    std::vector<TPedidoDialogo> pedidos;
};
}  // namespace

TEST_F(FluxoMDFe, NormalAutorizaGuardaOProtocoloEOXmlComProtocolo) {
    EXPECT_EQ(F3(), "T");
    EXPECT_EQ(dialogos, QStringList{"Pronto"});
    const QString chave = Coluna("CHAVE");
    EXPECT_EQ(sim->MDFeAutorizados().value(chave), Coluna("PROTOCOLO"));
    EXPECT_EQ(Coluna("cast(DATA_EMISSAO as varchar(10))"), QDate::currentDate().toString(Qt::ISODate));
    const QString xml = Valor("select XML from MDFE_MASTER where CODIGO = 1");
    EXPECT_TRUE(xml.contains("<mdfeProc")) << xml.left(200).toStdString();
    TDocXml doc = LerXmlSeguro(xml.toUtf8());
    EXPECT_EQ(EsquemaFiscal::Validar(doc.get(), EsquemaMDFe::Pasta(NotasDeTeste::PastaEsquemas()) + "procMDFe_v3.00.xsd"), QStringList());
    CertificadosDeTeste::Gravar(ArtefatoMDFe("mdfe-autorizado-proc.xml"), xml.toUtf8());
    // The authorised XML is kept under the issuer's CNPJ and the month of issue.
    const QString cnpj = Valor("select CNPJ from EMPRESA where CODIGO = 1").remove(QRegularExpression("[^0-9]"));
    const QString mes = Valor("select extract(year from DATA_EMISSAO) * 100 + extract(month from DATA_EMISSAO) from MDFE_MASTER where CODIGO = 1");
    EXPECT_TRUE(QFileInfo::exists(pasta.path() + '/' + cnpj + '/' + mes + '/' + chave + "-mdfe.xml"));
}

TEST_F(FluxoMDFe, CidadeDaEmpresaInvalidaAvisaENadaVaiASefaz) {
    for (const char* cidade : {"0", "431490", "4205407"}) {
        Sql(QStringLiteral("update EMPRESA set ID_CIDADE = %1 where CODIGO = 1").arg(QLatin1String(cidade)));
        EXPECT_EQ(F3(), "A") << cidade;
        EXPECT_EQ(dialogos, QStringList{"Cadastro da empresa"}) << cidade;
    }
    EXPECT_TRUE(sim->Requisicoes().isEmpty());
    EXPECT_TRUE(pedidos.back().mensagem.contains("código do município 4205407.")) << pedidos.back().mensagem.toStdString();
}

TEST_F(FluxoMDFe, PercursoComUFDeOrigemPerguntaUmaVezCadaUF) {
    EXPECT_EQ(TTransmissaoMDFe::UFsRepetidasNoPercurso({"rs ", "SC", "RS", "PR", "sp"}, "RS", "SP"), "RS, SP");
    EXPECT_EQ(TTransmissaoMDFe::UFsRepetidasNoPercurso({}, "RS", "SP"), "");
    Sql("insert into MDFE_PERCURSO (CODIGO, FK_MDFE_MASTER, UF) values (1, 1, 'RS')");
    Sql("insert into MDFE_PERCURSO (CODIGO, FK_MDFE_MASTER, UF) values (2, 1, 'RS')");
    respostas << "Não";
    EXPECT_EQ(F3(), "A");
    EXPECT_EQ(dialogos, QStringList{"Percurso"});
    EXPECT_TRUE(pedidos.front().mensagem.contains("grade do Percurso: RS.")) << pedidos.front().mensagem.toStdString();
    EXPECT_TRUE(sim->Requisicoes().isEmpty());
}

TEST_F(FluxoMDFe, SemRespostaEDepoisEnviarNormalReenviaAMesmaChave) {
    PrimeiroEnvioSemResposta();
    const QString chave = Coluna("CHAVE");
    sim->Roteirizar(Passo(217));   // the key query before choosing
    sim->Roteirizar(Passo(107));   // status: the authority answers now
    EXPECT_EQ(F3(), "T");
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.front().titulo, "Sefaz sem resposta");
    EXPECT_EQ(pedidos.front().botoes.value(pedidos.front().padrao), "Enviar normal");
    EXPECT_EQ(Coluna("CHAVE"), chave);
    EXPECT_TRUE(sim->MDFeAutorizados().contains(chave));
    EXPECT_TRUE(Coluna("ENVIO_SEM_RESPOSTA").isEmpty());
}

TEST_F(FluxoMDFe, RespostaPerdidaDeUmAutorizadoRecuperaOProtocolo) {
    sim->Roteirizar(Passo(107));
    TSefazSimulada::TPasso perdido = Passo(100, 5);   // authorised, the answer lost
    sim->Roteirizar(perdido);
    sim->Roteirizar(Passo(999, 5));                   // and the key query right after too
    EXPECT_EQ(F3(), "A");
    EXPECT_EQ(F3(), "T");
    EXPECT_EQ(dialogos, QStringList{"MDF-e já autorizado"});
    EXPECT_EQ(sim->MDFeAutorizados().value(Coluna("CHAVE")), Coluna("PROTOCOLO"));
}

TEST_F(FluxoMDFe, ForaDoArOfflineImprimeEDepoisConta168HorasRecusaERefaz) {
    const QDateTime inicio = QDateTime::currentDateTime();
    Relogio::Congelar(inicio);
    sim->Roteirizar(Passo(999, 5));   // status: no answer
    EXPECT_EQ(F3(), "O");
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.front().titulo, "Sefaz fora do ar");
    EXPECT_EQ(pedidos.front().botoes.value(pedidos.front().padrao), "Off-line");
    EXPECT_EQ(dialogos.back(), "MDF-e em contingência");
    const QString chave = Coluna("CHAVE");
    EXPECT_EQ(chave.mid(34, 1), "2");
    EXPECT_EQ(Coluna("cast(DATA_EMISSAO as varchar(10))"), inicio.date().toString(Qt::ISODate));
    EXPECT_TRUE(QFileInfo::exists(pasta.path() + '/' + chave + "-mdfe.pdf"));
    const QByteArray xml = Valor("select XML from MDFE_MASTER where CODIGO = 1").toUtf8();
    EXPECT_TRUE(LinhasDoDAMDFe(xml).contains(QStringLiteral("EMISSÃO EM CONTINGÊNCIA")));
    EXPECT_TRUE(xml.contains("&amp;sign="));
    CertificadosDeTeste::Gravar(ArtefatoMDFe("mdfe-offline.xml"), xml);
    {
        TDocXml doc = LerXmlSeguro(xml);
        EXPECT_EQ(EsquemaMDFe::ValidarMDFe(doc.get(), NotasDeTeste::PastaEsquemas()), QStringList());
    }

    // 30 hours later the authority is still down: 138 hours are left.
    Relogio::Congelar(inicio.addSecs(30 * 3600));
    sim->Roteirizar(Passo(999, 5));
    EXPECT_EQ(F3(), "O");
    EXPECT_EQ(dialogos, QStringList{"A Sefaz ainda não voltou"});
    EXPECT_TRUE(pedidos.front().nota.contains("Faltam 138 horas")) << pedidos.front().nota.toStdString();

    // Back, but the answer carries no cStat: refused, CONT_RECUSA 1.
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(0));
    sim->Roteirizar(Passo(217));
    EXPECT_EQ(F3(), "O");
    EXPECT_EQ(dialogos, QStringList{"MDF-e em contingência recusado"});
    EXPECT_EQ(Coluna("CONT_RECUSA"), "1");

    // The next F3 offers the redo; the redone manifest keeps the key.
    respostas << "Refazer e enviar";
    sim->Roteirizar(Passo(107));
    EXPECT_EQ(F3(), "T");
    EXPECT_EQ(dialogos.first(), "Refazer o XML?");
    EXPECT_EQ(Coluna("CHAVE"), chave);
    EXPECT_TRUE(sim->MDFeAutorizados().contains(chave));
    EXPECT_EQ(Coluna("CONT_RECUSA"), "");
}

TEST(PrazoMDFeOffline, NotaDasHorasQueFaltam) {
    const QDateTime base(QDate(2026, 12, 1), QTime(8, 0));
    EXPECT_TRUE(TTransmissaoMDFe::NotaDoPrazo(base.addSecs(30 * 3600), base).contains("Faltam 138 horas"));
    EXPECT_TRUE(TTransmissaoMDFe::NotaDoPrazo(base.addSecs(170 * 3600), base).contains("JÁ VENCEU"));
    EXPECT_EQ(TTransmissaoMDFe::NotaDoPrazo(base, QDateTime()), "Transmita de novo quando a Sefaz voltar.");
}

// Cancelling an open manifest whose send went unanswered asks the authority
// first: authorised, it is cancelled by event; unknown, only locally.
TEST_F(FluxoMDFe, CancelarAbertoConsultaAChaveAntes) {
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(100, 5));    // authorised, the answer lost
    sim->Roteirizar(Passo(999, 5));    // and the key query right after
    EXPECT_EQ(F3(), "A");
    const QString chave = Coluna("CHAVE");
    ASSERT_TRUE(sim->MDFeAutorizados().contains(chave));
    EXPECT_THROW(CancelarMDFe(*con, comp, 1, "curto", 7), Excecao);
    EXPECT_EQ(CancelarMDFe(*con, comp, 1, "Viagem desfeita pelo cliente", 7), TDesfechoCancelamentoMDFe::PorEvento);
    EXPECT_EQ(Coluna("SITUACAO"), "C");
    EXPECT_TRUE(sim->Requisicoes().contains("eventoMDFe"));
    EXPECT_EQ(Valor("select count(*) || '|' || max(TIPO_EVENTO) from MDFE_EVENTOS"), "1|110111");

    // Another open manifest the authority never got: cancelled here, no event.
    Sql("update MDFE_MASTER set CODIGO = 2, SITUACAO = 'A', NUMERO_MDFE = 9 where CODIGO = 1");
    Sql("update MDFE_DETALHE set FK_MDFE_MASTER = 2");
    Sql("insert into MDFE_MASTER select 1, FK_EMPRESA, SERIE, 8, DATA, null, 'A', null, null, null, TIPO_MDFE, TIPO, MODAL, FK_TRANSPORTADOR, "
        "FK_MOTORISTA, PLACA, CARGA_PROPRIA, UF_INICIO, UF_FIM, ID_ORIGEM, ID_DESTINO, ID_MUNICIPIO, QTD_CTE, VALOR_CARGA, QTD_CARGA, "
        "UNIDADE_CARGA, TIPO_CARGA, PRODUTO_PREDOMINANTE, COD_BARRA, NCM, INFCPL, INFADFISCO, DH_INI_VIAGEM, IND_CANAL_VERDE, "
        "IND_CARREGA_POSTERIOR, IND_ALTO_DESEMP, CATEG_COMB_VEIC, COD_AG_PG, RESP_VP, IND_PAG, RESP_SEGURO, CNPJ_RESPONSAVEL, "
        "NOME_SEGURADORA, CPF_SEGURADORA, NUMERO_APOLICE, NUMERO_AVERBACAO, NUMEROAVERBACAO, FK_RESP_TECNICO, C_EMI_MDF, null, null, "
        "null, null from MDFE_MASTER where CODIGO = 2");
    Sql("update MDFE_DETALHE set FK_MDFE_MASTER = 1");
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(999, 5));
    sim->Roteirizar(Passo(217));
    EXPECT_EQ(F3(), "A");
    EXPECT_EQ(CancelarMDFe(*con, comp, 1, "Viagem desfeita pelo cliente", 7), TDesfechoCancelamentoMDFe::Local);
    EXPECT_EQ(Coluna("SITUACAO"), "C");
    EXPECT_EQ(Valor("select count(*) from MDFE_EVENTOS"), "1");
}

// A number sent without an answer, then the authority down: off-line takes
// a new number and the old one is kept pending, never handed out again.
TEST_F(FluxoMDFe, OfflineDepoisDeEnvioSemRespostaTomaNumeroNovoEGuardaOVelho) {
    PrimeiroEnvioSemResposta();
    const QString chaveVelha = Coluna("CHAVE");
    sim->Roteirizar(Passo(999, 5));   // the key query: no answer
    sim->Roteirizar(Passo(999, 5));   // status: no answer
    EXPECT_EQ(F3(), "O");
    EXPECT_TRUE(dialogos.contains("Número novo")) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Coluna("NUMERO_MDFE"), "9");
    EXPECT_NE(Coluna("CHAVE"), chaveVelha);
    EXPECT_EQ(Coluna("CHAVE").mid(25, 9), "000000009");
    EXPECT_EQ(Valor("select NUMERO || '|' || SITUACAO || '|' || CHAVE from DFE_NUMERO_PENDENTE"), "8|P|" + chaveVelha);
}

// A pending number whose key the authority never answers for gives up on the fifth attempt.
TEST_F(FluxoMDFe, PendenteSemDesfechoDesisteNaQuintaTentativa) {
    const QString chave = QStringLiteral("43261211222333000181580010000000081000000085");
    for (int tentativas : {0, 4})
        Sql(QStringLiteral("insert into DFE_NUMERO_PENDENTE (CODIGO, MODELO, FKEMPRESA, SERIE, NUMERO, CHAVE, XML, DATAHORA, SITUACAO, "
                           "TENTATIVAS) values (GEN_ID(GEN_DFE_NUMERO_PENDENTE, 1), '58', 1, '1', %1, '%2', '<MDFe><infMDFe Id=\"MDFe%2\"/>"
                           "</MDFe>', DATEADD(-30 MINUTE TO LOCALTIMESTAMP), 'P', %3)").arg(8 + tentativas).arg(chave).arg(tentativas));
    sim->Roteirizar(Passo(999));
    sim->Roteirizar(Passo(999));
    QString mensagem;
    EXPECT_EQ(TContingenciaMDFe::ResolverNumeroPendente(*con, comp, "11222333000181", 7, mensagem), 0);
    EXPECT_EQ(Valor("select list(NUMERO || ':' || SITUACAO || ':' || TENTATIVAS, ' ') from (select * from DFE_NUMERO_PENDENTE "
                    "order by NUMERO)"), "8:P:1 12:X:5");
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8("MDF-e 12 (série 1): precisa de atenção"))) << mensagem.toStdString();
}
