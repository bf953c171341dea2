// The CT-e OS of a charter company: its numbering shared with the road
// CT-e, the editor's refusals, the document against the official CT-e OS
// schema, and the transmission, cancellation, voiding and recovery against
// the simulated authority (HTTPS with mutual TLS on loopback).
#include "LojaCTe.h"

#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/cteos/ConsoleCTeOS.h"
#include "fiscal/transport/cteos/DacteCTeOS.h"
#include "fiscal/transport/cteos/DocumentoCTeOS.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <cstdio>

namespace {
class CTeOS : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        Sql("update CFOP set ATIVO = 'S' where CODIGO = 5353");
        Sql("insert into TOMADOR (CODIGO, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, FKEMPRESA, CNPJ, IE) "
            "values (1, 'ESCOLA PASSEIO LTDA', 'ESCOLA', 'RUA DAS FLORES', '20', 'CENTRO', 4305108, 'CAXIAS DO SUL', 'RS', "
            "'95010000', 1, '34.028.316/0001-03', '')");
        Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, PLACA, UFPLACA, RENAVAM) values (1, 1, 'ONIBUS TESTE', 'ABC1D23', "
            "'RS', '12345678901')");
        os = TNumeracaoCTe::CriarCTeOS(*con, 1, QDateTime::currentDateTime());
        Preencher(os.Codigo);
        configOS = TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTeOS);
        configOS.PathSchemas = NotasDeTeste::PastaEsquemas();
    }
    // A charter from Porto Alegre to Caxias do Sul for the fixture's taker and bus.
    void Preencher(int codigo) {
        Sql(QStringLiteral("update CTE_MASTER set FKTOMADOR = 1, FKTRANSPORTADOR = 1, CFOP = 5353, CODMUNINI = 4314902, "
                           "MUNICIPIOINI = 'PORTO ALEGRE', UFINI = 'RS', CODMUNFIM = 4305108, MINICIPIOFIM = 'CAXIAS DO SUL', "
                           "UFFIM = 'RS', DESCRICAOSERVICO = 'FRETAMENTO EXCURSAO', QTD = 42, TOTAL = 3500, RECEBIDO = 3500, "
                           "VPIS = 22.75, VCOFINS = 105, VTOTTIRB = 1234.5, XSEG = 'SEGURADORA X', NAPOLICE = 'AP-1', "
                           "TAF = '123456789012' where CODIGO = %1").arg(codigo));
    }
    void TearDown() override {
        EnderecosCTe::DefinirBaseDeTeste({});
        comp.reset();
        sim.reset();
    }
    void Simulador() {
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        comp = std::make_unique<TComponenteCTe>(configOS, certificado);
        comp->DefinirArquivoCAs(sim->ArquivoCA());
        comp->DefinirLimiteSegundos(2);
    }
    TSefazSimulada::TPasso Passo(int cStat, int semResposta = 0) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.segundosSemResposta = semResposta;
        return p;
    }
    QString Coluna(const char* c) {
        return Valor(QStringLiteral("select %1 from CTE_MASTER where CODIGO = %2").arg(QLatin1String(c)).arg(os.Codigo));
    }
    TCTeMontado MontarOS() { return MontarCTeOS(CarregarDadosCTeOS(*con, os.Codigo), configOS, {}); }
    // Signed after the schema check; errors of the check or of the signature propagate.
    QByteArray Assinado() { return AssinarCTeOS(MontarOS().Xml, *certificado, NotasDeTeste::PastaEsquemas()); }
    static QString Artefato(const QString& nome) {
        const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/cte-os");
        QDir().mkpath(pasta);
        return pasta + '/' + nome;
    }
    static void Guardar(const QString& nome, const QByteArray& xml) {
        QFile f(Artefato(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    }
    static QString Texto(const QByteArray& xml, const char* no) {
        TDocXml d = LerXmlSeguro(xml);
        return TextoDe(RaizXml(d.get()), no);
    }
    static bool Tem(const QByteArray& xml, const char* no) {
        TDocXml d = LerXmlSeguro(xml);
        return BuscarXml(RaizXml(d.get()), no) != nullptr;
    }
    TCTeNovo os;
    TConfiguracaoCTe configOS;
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TComponenteCTe> comp;
};
}  // namespace

// ------------------------------------------------------------ numbering and editor

TEST_F(CTeOS, NumeroSegueOMaiorDaSerieEmTodosOsModelos) {
    // The fixture's road CT-e took 1 and the CT-e OS 2.
    EXPECT_EQ(os.Numero, 2);
    EXPECT_EQ(Coluna("MODELO || '|' || SITUACAO || '|' || TIPOSERVICO || '|' || RESPSEG || '|' || DOCUMENTO"), "67|1|5|0|N");
    EXPECT_EQ(Valor(QStringLiteral("select coalesce(TAF, '') || '|' || coalesce(NROREGESTADUAL, '') from CTE_MASTER where CODIGO = %1")
                        .arg(TNumeracaoCTe::CriarCTeOS(*con, 1, QDateTime::currentDateTime()).Codigo)),
              "|");   // created without the placeholder TAF
    // A road CT-e numbered 41 by hand: the next CT-e OS is 42, even after CT-e OS 40.
    Sql(QStringLiteral("update CTE_MASTER set NUMERO = 41 where CODIGO = %1").arg(cte.Codigo));
    Sql(QStringLiteral("update CTE_MASTER set NUMERO = 40 where CODIGO = %1").arg(os.Codigo));
    EXPECT_EQ(TNumeracaoCTe::CriarCTeOS(*con, 1, QDateTime::currentDateTime()).Numero, 42);
    EXPECT_EQ(TNumeracaoCTe::CriarCTe(*con, 1, QDate::currentDate()).Numero, 43);
}

TEST_F(CTeOS, EditorRecusaNaOrdemEFocaOCampo) {
    struct Caso {
        std::function<void(TCTeOSEdicao&)> mudar;
        QString mensagem, campo;
    };
    const std::vector<Caso> casos = {
        {[](TCTeOSEdicao& e) { e.Tomador = 0; e.CodMunFim = 0; }, "Informe o Tomador do Serviço", "FKTOMADOR"},
        {[](TCTeOSEdicao& e) { e.Transportador = 0; }, "Informe o Transportador", "FKTRANSPORTADOR"},
        {[](TCTeOSEdicao& e) { e.Cfop = 0; }, "Informe o CFOP", "CFOP"},
        {[](TCTeOSEdicao& e) { e.CodMunIni = 0; }, "Informe o Municipio de Origem", "CODMUNINI"},
        {[](TCTeOSEdicao& e) { e.CodMunFim = 0; }, "Informe o Municipio de Destino", "CODMUNFIM"},
        {[](TCTeOSEdicao& e) { e.Total = "-10"; }, "Total Serviço não pode ser negativo.", "TOTAL"},
        {[](TCTeOSEdicao& e) { e.Recebido = "abc"; }, "Valor à Receber: digite um número, como 1.500,50.", "RECEBIDO"},
        {[](TCTeOSEdicao& e) { e.Pis = QString::fromUtf8("١٢"); }, "Valor Pis: digite um número, como 1.500,50.", "VPIS"},
        {[](TCTeOSEdicao& e) { e.Ir = "99999999999999"; }, "Valor IR grande demais.", "VIR"},
        {[](TCTeOSEdicao& e) { e.DescricaoServico = QString(31, 'A'); }, "Descrição do Serviço: no máximo 30 caracteres.",
         "DESCRICAOSERVICO"},
        {[](TCTeOSEdicao& e) { e.TAF = "12345"; }, "TAF: 12 dígitos.", "TAF"},
        {[](TCTeOSEdicao& e) { e.Numero = 0; }, "O número do CT-e vai de 1 a 999999999.", "NUMERO"},
        {[](TCTeOSEdicao& e) { e.TipoServico = 9; }, "Escolha o Tipo de Serviço da lista.", "TIPOSERVICO"},
    };
    const QString antes = Coluna("NUMERO || '|' || TOTAL || '|' || RECEBIDO || '|' || FKTOMADOR");
    for (const Caso& k : casos) {
        TCTeOSEdicao e = LerCTeOS(*con, os.Codigo);
        k.mudar(e);
        const TRecusaCTeOS r = GravarCTeOS(*con, e);
        EXPECT_EQ(r.Mensagem, k.mensagem);
        EXPECT_EQ(r.Campo, k.campo) << k.mensagem.toStdString();
    }
    EXPECT_EQ(Coluna("NUMERO || '|' || TOTAL || '|' || RECEBIDO || '|' || FKTOMADOR"), antes);
}

TEST_F(CTeOS, NumeroDigitadoJaUsadoNaSerieERecusado) {
    TCTeOSEdicao e = LerCTeOS(*con, os.Codigo);
    e.Numero = 1;   // the road CT-e's
    const TRecusaCTeOS r = GravarCTeOS(*con, e);
    EXPECT_EQ(r.Mensagem, "Já existe CT-e com esta numeração!");
    EXPECT_EQ(Coluna("NUMERO"), "2");
    e.Numero = 7;
    e.Total = "1.500,50";
    EXPECT_TRUE(GravarCTeOS(*con, e).Aceito());
    EXPECT_EQ(Coluna("NUMERO || '|' || TOTAL"), "7|1500.50");
    // A transmitted CT-e OS is no longer written.
    Sql(QStringLiteral("update CTE_MASTER set SITUACAO = '2' where CODIGO = %1").arg(os.Codigo));
    e.Numero = 8;
    EXPECT_EQ(GravarCTeOS(*con, e).Mensagem, "CTe não pode ser alterado!");
    EXPECT_EQ(Coluna("NUMERO"), "7");
}

// ------------------------------------------------------------ the document

TEST_F(CTeOS, DocumentoPassaNoEsquemaEAssinado) {
    const QByteArray xml = Assinado();
    Guardar(QStringLiteral("cteos-assinado.xml"), xml);
    EXPECT_TRUE(Xmlsec1Confere(Artefato("cteos-assinado.xml"), "infCte"));
    EXPECT_EQ(Texto(xml, "mod"), "67");
    EXPECT_EQ(Texto(xml, "tpServ"), "6");   // TIPOSERVICO 5: transport of people
    EXPECT_EQ(Texto(xml, "respSeg"), "5");  // RESPSEG 0 still sends the taker
    EXPECT_EQ(Texto(xml, "TAF"), "123456789012");
    EXPECT_FALSE(Tem(xml, "NroRegEstadual"));
    EXPECT_EQ(Texto(xml, "infAdFisco"),
              QString::fromUtf8("Lei da Transparencia: O valor aproximado de tributos incidentes sobre o preço deste servico é de "
                                "R$1.234,50 Fonte: IBPT"));
    TDocXml d = LerXmlSeguro(xml);
    EXPECT_EQ(TextoDe(BuscarXml(RaizXml(d.get()), "toma"), "IE"), "");   // a taker without IE sends none
    EXPECT_TRUE(BuscarXml(RaizXml(d.get()), "ICMS90"));
}

TEST_F(CTeOS, GrupoDoIcmsSegueOEstadoDeInicio) {
    const std::pair<const char*, const char*> casos[] = {{"RS", "ICMS90"}, {"SC", "ICMSOutraUF"}, {"", "ICMS90"}};
    for (const auto& [uf, grupo] : casos) {
        Sql(QStringLiteral("update CTE_MASTER set UFINI = '%1' where CODIGO = %2").arg(QLatin1String(uf)).arg(os.Codigo));
        const QByteArray xml = Assinado();
        EXPECT_TRUE(Tem(xml, grupo)) << uf;
        if (QByteArray(uf) == "SC") Guardar(QStringLiteral("cteos-icms-outra-uf.xml"), xml);
    }
    EXPECT_EQ(TextoLeiTransparenciaCTeOS(Decimal()).right(18), "R$0,00 Fonte: IBPT");
}

TEST_F(CTeOS, SoUmDeTafERegistroEstadualETipoDoLayout) {
    struct Caso {
        QString taf, registro;
        int tipo;
        QString erro;   // empty: builds, with only the one given
    };
    const QString umDosDois = QString::fromUtf8("Informe o TAF ou o Nº Registro Estadual do fretamento: um dos dois, não os dois.");
    const std::vector<Caso> casos = {
        {"", "1234567890123456789012345", 5, {}},
        {"", "", 5, umDosDois},
        {"123456789012", "1234567890123456789012345", 5, umDosDois},
        {"123456789012", "", 7, {}},
        {"123456789012", "", 0, QString::fromUtf8("O CT-e OS leva só os tipos de serviço TranspPessoas, TranspValores e "
                                                  "ExcessoBagagem: escolha um deles em Tipo de Serviço.")},
    };
    for (const Caso& k : casos) {
        Sql(QStringLiteral("update CTE_MASTER set TAF = '%1', NROREGESTADUAL = '%2', TIPOSERVICO = %3 where CODIGO = %4")
                .arg(k.taf, k.registro).arg(k.tipo).arg(os.Codigo));
        try {
            const QByteArray xml = Assinado();
            EXPECT_TRUE(k.erro.isEmpty()) << k.erro.toStdString();
            EXPECT_EQ(Tem(xml, "TAF"), !k.taf.isEmpty());
            EXPECT_EQ(Tem(xml, "NroRegEstadual"), !k.registro.isEmpty());
            EXPECT_EQ(Texto(xml, "tpServ"), QString::number(k.tipo + 1));
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), k.erro);
        }
    }
    Sql(QStringLiteral("update CTE_MASTER set TAF = '123456789012', NROREGESTADUAL = '' where CODIGO = %1").arg(os.Codigo));
    Sql("update TOMADOR set CEP = '' where CODIGO = 1");
    EXPECT_THROW(MontarOS(), Excecao);
}

// ------------------------------------------------------------ against the authority

TEST_F(CTeOS, TransmitidoGuardaChaveProtocoloEImprime) {
    Simulador();
    const TResultadoCTeOS r = TransmitirCTeOS(*con, *comp, os.Codigo);
    ASSERT_EQ(r.Desfecho, TResultadoCTeOS::TDesfecho::Autorizado) << r.cStat << " " << r.xMotivo.toStdString();
    EXPECT_EQ(Coluna("SITUACAO"), "2");
    EXPECT_EQ(Coluna("CHAVE"), r.Chave);
    EXPECT_EQ(Coluna("PROTOCOLO"), r.Protocolo);
    EXPECT_TRUE(sim->CTeAutorizados().contains(r.Chave));
    const QByteArray xml = Coluna("XML").toUtf8();
    Guardar(QStringLiteral("cteos-autorizado.xml"), xml);
    TDocXml d = LerXmlSeguro(xml);
    EXPECT_EQ(NomeXml(RaizXml(d.get())), "cteOSProc");
    EXPECT_TRUE(EsquemaFiscal::Validar(d.get(), NotasDeTeste::PastaEsquemas() + "/cte/PL_CTe_400/procCTeOS_v4.00.xsd").isEmpty());
    const QStringList linhas = LinhasDoDACTeOS(xml);
    EXPECT_TRUE(linhas.join('\n').contains("Modelo 67")) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Protocolo de autorização: ") + r.Protocolo));
    const QString pdf = GerarDACTeOS(xml, Artefato("pdf"));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Transmitted: not sent again.
    EXPECT_EQ(TransmitirCTeOS(*con, *comp, os.Codigo).Desfecho, TResultadoCTeOS::TDesfecho::NaoAberto);
}

TEST_F(CTeOS, EnvioSemRespostaGuardaAChaveERecuperaSemReenviar) {
    Simulador();
    // Authorised but the answer was lost, and the query got none either.
    sim->Roteirizar(Passo(100, 5));
    sim->Roteirizar(Passo(100, 5));
    TResultadoCTeOS r = TransmitirCTeOS(*con, *comp, os.Codigo);
    EXPECT_EQ(r.Desfecho, TResultadoCTeOS::TDesfecho::SemResposta);
    const QString chave = Coluna("CHAVE");
    EXPECT_EQ(chave.size(), 44);
    EXPECT_EQ(Coluna("SITUACAO"), "1");
    EXPECT_TRUE(sim->CTeAutorizados().contains(chave));
    // The authority back: the stored key is found authorised; nothing goes out again.
    const int envios = int(sim->Requisicoes().count("CTeOS"));
    r = TransmitirCTeOS(*con, *comp, os.Codigo);
    EXPECT_EQ(r.Desfecho, TResultadoCTeOS::TDesfecho::JaAutorizado);
    EXPECT_EQ(Coluna("SITUACAO || '|' || CHAVE"), "2|" + chave);
    EXPECT_EQ(Coluna("PROTOCOLO"), sim->CTeAutorizados().value(chave));
    EXPECT_EQ(int(sim->Requisicoes().count("CTeOS")), envios);
}

TEST_F(CTeOS, ChaveDesconhecidaESeguidaComOMesmoCodigo) {
    Simulador();
    // Never reached the authority; nor did the query answer.
    sim->Roteirizar(Passo(108, 5));
    sim->Roteirizar(Passo(217, 5));
    EXPECT_EQ(TransmitirCTeOS(*con, *comp, os.Codigo).Desfecho, TResultadoCTeOS::TDesfecho::SemResposta);
    const QString chave = Coluna("CHAVE");
    // Authority back and the key unknown (217): the same key goes out.
    sim->Roteirizar(Passo(217));
    const TResultadoCTeOS r = TransmitirCTeOS(*con, *comp, os.Codigo);
    ASSERT_EQ(r.Desfecho, TResultadoCTeOS::TDesfecho::Autorizado) << r.xMotivo.toStdString();
    EXPECT_EQ(r.Chave, chave);
    EXPECT_EQ(Coluna("SITUACAO"), "2");
}

TEST_F(CTeOS, RecusaDeixaAbertoComOTextoDaSefaz) {
    Simulador();
    TSefazSimulada::TPasso p = Passo(539);
    p.xMotivo = "Rejeicao: CFOP invalido";
    sim->Roteirizar(p);
    const TResultadoCTeOS r = TransmitirCTeOS(*con, *comp, os.Codigo);
    EXPECT_EQ(r.Desfecho, TResultadoCTeOS::TDesfecho::Recusado);
    EXPECT_EQ(r.xMotivo, "Rejeicao: CFOP invalido");
    EXPECT_EQ(Coluna("SITUACAO"), "1");
}

TEST_F(CTeOS, CancelarInutilizarERecuperar) {
    Simulador();
    ASSERT_EQ(TransmitirCTeOS(*con, *comp, os.Codigo).Desfecho, TResultadoCTeOS::TDesfecho::Autorizado);
    EXPECT_THROW(CancelarCTeOS(*con, *comp, os.Codigo, "catorze letras"), Excecao);
    EXPECT_EQ(Coluna("SITUACAO"), "2");
    const TResultadoEventoCTe c = CancelarCTeOS(*con, *comp, os.Codigo, "viagem desmarcada pelo cliente");
    EXPECT_TRUE(c.registrado) << c.cStat << " " << c.xMotivo.toStdString();
    EXPECT_EQ(Coluna("SITUACAO"), "3");
    EXPECT_TRUE(sim->CTeCancelados().contains(Coluna("CHAVE")));
    // The registered cancellation, kept for outside checking: schema-valid and signed.
    Guardar(QStringLiteral("cteos-cancelamento-procEventoCTe.xml"), c.xmlEvento);
    {
        TDocXml ev = LerXmlSeguro(c.xmlEvento);
        EXPECT_EQ(NomeXml(RaizXml(ev.get())), "procEventoCTe");
        EXPECT_EQ(EsquemaFiscal::Validar(ev.get(), NotasDeTeste::PastaEsquemas() + "/cte/PL_CTe_400/procEventoCTe_v4.00.xsd"),
                  QStringList());
        EXPECT_TRUE(Texto(c.xmlEvento, "chCTe") == Coluna("CHAVE") && Texto(c.xmlEvento, "tpEvento") == "110111");
        EXPECT_NE(BuscarXml(RaizXml(ev.get()), "Signature"), nullptr);
    }

    // Numbers 5 to 7 voided: kept in '5', and the numbering passes over them.
    const TResultadoEventoCTe i = InutilizarCTeOS(*con, *comp, 1, 26, 1, 5, 7, "QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO");
    EXPECT_TRUE(i.registrado) << i.cStat << " " << i.xMotivo.toStdString();
    EXPECT_EQ(Valor("select list(NUMERO, ',') from (select NUMERO from CTE_MASTER where SITUACAO = '5' and MODELO = 67 order by NUMERO)"),
              "5,6,7");
    EXPECT_EQ(TNumeracaoCTe::CriarCTeOS(*con, 1, QDateTime::currentDateTime()).Numero, 8);

    // A CT-e OS whose authorisation was not stored is recovered from its key.
    const TCTeNovo outro = TNumeracaoCTe::CriarCTeOS(*con, 1, QDateTime::currentDateTime());
    Preencher(outro.Codigo);
    sim->Roteirizar(Passo(100, 5));
    sim->Roteirizar(Passo(100, 5));
    EXPECT_EQ(TransmitirCTeOS(*con, *comp, outro.Codigo).Desfecho, TResultadoCTeOS::TDesfecho::SemResposta);
    const TResultadoCTeOS rec = RecuperarCTeOS(*con, *comp, outro.Codigo);
    EXPECT_EQ(rec.Desfecho, TResultadoCTeOS::TDesfecho::Autorizado);
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(outro.Codigo)), "2");
}

// ------------------------------------------------------------ two computers, a kill mid-send

// The other computer sends the CT-e OS and is killed while the authority holds its answer.
FILHO_DE_TESTE(OutroComputadorTransmiteCTeOS) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CTEOS_BANCO"));
    con.Conectar();
    EnderecosCTe::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_CTEOS_SEFAZ"));
    TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(con, 1, TModeloCTe::moCTeOS);
    c.PathSchemas = NotasDeTeste::PastaEsquemas();
    // The parent's certificate: the simulated authority trusts the CA of the parent's process.
    QFile pfx(qEnvironmentVariable("ARERAV_CTEOS_PFX"));
    if (!pfx.open(QIODevice::ReadOnly)) return 2;
    TComponenteCTe comp(c, TCertificadoA1::DeBytes(pfx.readAll(), "pfx"));
    comp.DefinirArquivoCAs(qEnvironmentVariable("ARERAV_CTEOS_CA"));
    comp.DefinirLimiteSegundos(90);
    try {
        TransmitirCTeOS(con, comp, qEnvironmentVariable("ARERAV_CTEOS_CODIGO").toInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
    }
    return 0;
}

TEST_F(CTeOS, ProgramaMortoEsperandoASefazNaoPerdeNemDobraONumero) {
    Simulador();
    // Authorised, and the answer held back long enough for the sender to die waiting.
    sim->Roteirizar(Passo(100, 20));
    QTemporaryDir pasta;
    const QString pfx = pasta.filePath("cteos-teste.pfx");
    {
        QFile f(pfx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "TRANSPORTES TESTE LTDA", "pfx"));
    }
    QProcess outro;
    IniciarFilho(outro, "OutroComputadorTransmiteCTeOS",
                 {{"ARERAV_CTEOS_BANCO", banco.Parametros().ComoTexto()}, {"ARERAV_CTEOS_SEFAZ", sim->Base()},
                  {"ARERAV_CTEOS_CA", sim->ArquivoCA()}, {"ARERAV_CTEOS_CODIGO", QString::number(os.Codigo)}, {"ARERAV_CTEOS_PFX", pfx}});
    ASSERT_TRUE(outro.waitForStarted());
    QElapsedTimer espera;
    espera.start();
    while (!sim->Requisicoes().contains("CTeOS") && espera.elapsed() < 60000) QThread::msleep(50);
    ASSERT_TRUE(sim->Requisicoes().contains("CTeOS")) << sim->Requisicoes().join(",").toStdString();
    outro.kill();
    ASSERT_TRUE(outro.waitForFinished(30000));
    // The key was stored before the send: this computer finds it authorised and sends nothing.
    const QString chave = Coluna("CHAVE");
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(Coluna("SITUACAO"), "1");
    comp->DefinirLimiteSegundos(30);
    const TResultadoCTeOS r = TransmitirCTeOS(*con, *comp, os.Codigo);
    EXPECT_EQ(r.Desfecho, TResultadoCTeOS::TDesfecho::JaAutorizado) << r.xMotivo.toStdString();
    EXPECT_EQ(Coluna("SITUACAO || '|' || CHAVE"), "2|" + chave);
    EXPECT_EQ(int(sim->Requisicoes().count("CTeOS")), 1);
    EXPECT_EQ(sim->CTeAutorizados().size(), 1);
}

FILHO_DE_TESTE(OutroComputadorNumeraCTeOS) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CTEOS_BANCO"));
    con.Conectar();
    std::printf("PRONTO\n");
    std::fflush(stdout);
    for (int i = 0; i < 15; ++i) std::printf("NUMERO %d\n", TNumeracaoCTe::CriarCTeOS(con, 1, QDateTime::currentDateTime()).Numero);
    std::fflush(stdout);
    return 0;
}

// One computer writes CT-e OS while another writes road CT-e of the same series: 30 numbers, none twice.
TEST(CTeOSDoisComputadores, CTeOSECTeDaMesmaSerieTemNumerosDistintos) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    TConexao con;
    con.Params = p;
    con.Conectar();
    TConsulta(con, "update or insert into VENDAS_PARAMETROS (EMPRESA, CTE_SERIE, CTE_NUMERO) values (1, '1', 1) matching (EMPRESA)").Executar();
    QProcess outro;
    IniciarFilho(outro, "OutroComputadorNumeraCTeOS", {{"ARERAV_CTEOS_BANCO", p.ComoTexto()}});
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    while (!saida.contains("PRONTO") && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    QList<int> todos;
    for (int i = 0; i < 15; ++i) todos << TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28)).Numero;
    ASSERT_TRUE(outro.waitForFinished(120000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    for (const QString& l : saida.split('\n'))
        if (l.startsWith("NUMERO ")) todos << l.mid(7).toInt();
    ASSERT_EQ(todos.size(), 30);
    EXPECT_EQ(QSet<int>(todos.begin(), todos.end()).size(), 30);
    TConsulta q(con, "select count(distinct NUMERO) || '|' || count(*) || '|' || sum(case when MODELO = 67 then 1 else 0 end) from CTE_MASTER");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "30|30|15");
}

// The same fixture on a real server on loopback, for a second process.
class CTeOSNoServidor : public CTeOS {
protected:
    void SetUp() override {
        params = CopiaMigradaNoServidor(servidor);
        con = std::make_unique<TConexao>();
        con->Params = params;
        con->Conectar();
        CTeOS::SetUp();
    }
    void TearDown() override {
        CTeOS::TearDown();
        con.reset();
    }
    TServidorFirebird servidor;
    TParametrosConexao params;
};

// The other computer types, in its own CT-e OS, each number the test sends it.
FILHO_DE_TESTE(OutroComputadorDigitaNumeroCTeOS) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CTEOS_BANCO"));
    con.Conectar();
    std::printf("PRONTO\n");
    std::fflush(stdout);
    char linha[64];
    while (std::fgets(linha, sizeof linha, stdin)) {
        int codigo = 0, numero = 0;
        if (std::sscanf(linha, "%d %d", &codigo, &numero) != 2) break;
        TCTeOSEdicao e = LerCTeOS(con, codigo);
        e.Numero = numero;
        const TRecusaCTeOS r = GravarCTeOS(con, e);
        std::printf("NUMERO %d %s\n", numero, r.Aceito() ? "ACEITO" : qPrintable(r.Mensagem));
        std::fflush(stdout);
    }
    return 0;
}

// Two computers type the same number into their CT-e OS at the same moment,
// round after round: each number is taken once, the other computer is told so.
TEST_F(CTeOSNoServidor, NumeroDigitadoAoMesmoTempoEmDoisComputadoresFicaComUmSo) {
    QProcess outro;
    IniciarFilho(outro, "OutroComputadorDigitaNumeroCTeOS", {{"ARERAV_CTEOS_BANCO", params.ComoTexto()}});
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    while (!saida.contains("PRONTO") && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    // Every row first: the numbering follows the series' highest number, typed ones included.
    QList<QPair<TCTeNovo, TCTeNovo>> rodadas;
    for (int i = 0; i < 12; ++i) {
        rodadas << qMakePair(TNumeracaoCTe::CriarCTeOS(*con, 1, QDateTime::currentDateTime()),
                             TNumeracaoCTe::CriarCTeOS(*con, 1, QDateTime::currentDateTime()));
        Preencher(rodadas.last().first.Codigo);
        Preencher(rodadas.last().second.Codigo);
    }
    for (int numero = 900; numero < 912; ++numero) {
        SCOPED_TRACE(numero);
        const TCTeNovo& meu = rodadas[numero - 900].first;
        const TCTeNovo& dele = rodadas[numero - 900].second;
        TCTeOSEdicao e = LerCTeOS(*con, meu.Codigo);
        e.Numero = numero;
        outro.write(QStringLiteral("%1 %2\n").arg(dele.Codigo).arg(numero).toUtf8());
        outro.waitForBytesWritten(5000);
        const TRecusaCTeOS r = GravarCTeOS(*con, e);
        const QString esperado = QStringLiteral("NUMERO %1 ").arg(numero);
        saida.clear();
        while (!saida.contains(esperado) && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
        const QString resposta = saida.mid(saida.indexOf(esperado) + esperado.size()).section('\n', 0, 0).trimmed();
        const bool delesAceito = resposta == QLatin1String("ACEITO");
        EXPECT_NE(r.Aceito(), delesAceito) << r.Mensagem.toStdString() << " / " << resposta.toStdString();
        EXPECT_EQ(r.Aceito() ? resposta : r.Mensagem, QStringLiteral("Já existe CT-e com esta numeração!"));
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from CTE_MASTER where MODELO = 67 and NUMERO = %1").arg(numero)), "1");
    }
    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(60000));
}
