// Events on numbered notes against the simulated authority (mutual TLS):
// cancellation, correction letter, voiding, recovery and the removal of an
// open note, with the company's parameters and this computer's certificate.
#include "core/DadosDeTeste.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/Xml.h"
#include "sim/sefaz/SefazSimulada.h"
#include "fiscal/nfe/TransmissaoNFe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "registers/ConsultaCnpj.h"
#include "registers/ConsultaIE.h"
#include "registers/telas/FrmCadPessoa.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// What the boleto module did, in order.
struct TBoletosGravados : IBoletosNFe {
    bool Existe() const override { return true; }
    TBaixa BaixarBoletosOnlineDaNFe(int nota, const QString& documento) override {
        chamadas << QStringLiteral("%1 %2").arg(nota).arg(documento);
        TBaixa b;
        b.ok = recusar.isEmpty();
        b.texto = recusar;
        b.quantos = b.ok ? 2 : 0;
        return b;
    }
    QStringList chamadas;
    QString recusar;
};
}  // namespace

class EventosNFe : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        pfx = CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx");
        CertificadosDeTeste::Gravar(pasta.filePath("loja.pfx"), pfx);
        cert = TCertificadoA1::DeBytes(pfx, "pfx");
        Sql("update or insert into EMPRESA (CODIGO, CNPJ, UF, TIPO) values (1, '11222333000181', 'SP', 'JURÍDICA') "
            "matching (CODIGO)");
        Sql("delete from VENDAS_PARAMETROS where EMPRESA = 1");
        auto con = banco->Conectar();
        TConsulta p(*con, "insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, SENHACERTIFICADO) values (1, 1, 'SP', :S)");
        p.Param("S").ComoTexto(ProtegerSegredo("pfx"));
        p.Executar();
        dm = std::make_unique<TdmNFe>(*dados);
        dm->DefinirPastaCertificados(pasta.path());
        dm->DefinirArquivoCAs(sim->ArquivoCA());
        dm->DefinirPastaEsquemas(NotasDeTeste::PastaEsquemas());
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            TRespostaDialogo r;
            r.botao = static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(resposta)));
            r.texto = p.textoInicial;
            if (p.forma == TPedidoDialogo::Forma::Texto) r.botao = resposta == QLatin1String("Cancelar") ? -1 : 1;
            return r;
        });
        DefinirBoletosNFe(boletos);
    }
    void TearDown() override {
        DefinirBoletosNFe({});
        DefinirApresentadorDialogo({});
        EnderecosSefaz::DefinirBaseDeTeste({});
        dm.reset();
        sim.reset();
        TesteComDados::TearDown();
    }
    // An NF-e of that number authorised by the authority: its nfeProc.
    QByteArray Autorizada(int numero) {
        TNFe n = NotasDeTeste::NFeCompleta(numero);
        n.infNFe.Id.clear();
        ChaveAcesso::Preencher(n);
        const QByteArray xml = NotasDeTeste::Assinada(n, *cert);
        TConfigClienteSefaz cc;
        cc.uf = "SP";
        cc.arquivoCAs = sim->ArquivoCA();
        const TRespostaSefaz r = TClienteSefaz(cc, cert).Autorizar(xml, 1);
        EXPECT_EQ(r.protocolo.cStat, 100);
        return ProcNFe::Montar(xml, r.protocolo.xml);
    }
    void Nota(int codigo, int numero, const QString& situacao, const QByteArray& xml = {}, const QString& protocolo = {}) {
        auto con = banco->Conectar();
        TConsulta q(*con, "insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, XML, PROTOCOLO) "
                          "values (:C, :N, '1', '55', 1, :S, :X, :P)");
        q.Param("C").ComoInteiro(codigo);
        q.Param("N").ComoInteiro(numero);
        q.Param("S").ComoTexto(situacao);
        if (xml.isEmpty()) q.Param("X").Nulo();
        else q.Param("X").ComoTexto(QString::fromUtf8(xml));
        if (protocolo.isEmpty()) q.Param("P").Nulo();
        else q.Param("P").ComoTexto(protocolo);
        q.Executar();
    }
    static QString Protocolo(const QByteArray& proc) {
        return QString::fromUtf8(proc).section("<nProt>", 1, 1).section("</nProt>", 0, 0);
    }
    QString Mensagem(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }

    QTemporaryDir pasta;
    std::unique_ptr<TSefazSimulada> sim;
    QByteArray pfx;
    std::shared_ptr<TCertificadoA1> cert;
    std::unique_ptr<TdmNFe> dm;
    std::shared_ptr<TBoletosGravados> boletos = std::make_shared<TBoletosGravados>();
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim");
};

TEST_F(EventosNFe, CancelamentoGuardaAAutorizacaoEOEventoComSuaResposta) {
    const QByteArray proc = Autorizada(7);
    const QString autorizacao = Protocolo(proc);
    Nota(10, 7, "2", proc, autorizacao);
    // Something the caller still holds open: the cancellation must not commit it.
    dados->Transacao.Iniciar();
    TConsulta(dados->Conexao, "insert into NFE_MASTER (CODIGO, SITUACAO) values (99, '1')", &dados->Transacao).Executar();

    EXPECT_TRUE(dm->CancelaNFe(QString::fromUtf8(proc), "Cliente desistiu da compra", 10, "NFe", "3"));
    dados->Transacao.Rollback();

    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 10"), "3");
    EXPECT_EQ(Texto("select PROTOCOLO from NFE_MASTER where CODIGO = 10"), autorizacao);
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where CODIGO = 99"), "0");
    const QByteArray evento = Texto("select XML_CANCELAMENTO from NFE_MASTER where CODIGO = 10").toUtf8();
    TDocXml doc = LerXmlSeguro(evento);
    EXPECT_EQ(EsquemaFiscal::Validar(doc.get(), EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas(),
                                                                          EsquemaFiscal::PacoteReforma,
                                                                          "procEventoCancNFe_v1.00.xsd")),
              QStringList());
    EXPECT_TRUE(AssinaturaXml::Verificar(doc.get()));
    EXPECT_EQ(TextoDe(BuscarXml(RaizXml(doc.get()), "retEvento"), "cStat"), "135");
    EXPECT_TRUE(ProcNFe::EhProc(Texto("select XML from NFE_MASTER where CODIGO = 10").toUtf8()));
}

TEST_F(EventosNFe, JustificativaDoCancelamentoContaSemBrancos) {
    const QByteArray proc = Autorizada(8);
    Nota(11, 8, "2", proc, Protocolo(proc));
    EXPECT_EQ(Mensagem([&] { dm->CancelaNFe(QString::fromUtf8(proc), "  Catorze letras  ", 11, "NFe", "3"); }),
              "A justificativa de cancelamento deve ter no mínimo 15 caracteres.");
    EXPECT_EQ(sim->Requisicoes().count("envEvento"), 0);
    EXPECT_TRUE(dm->CancelaNFe(QString::fromUtf8(proc), "  Quinze letras!!  ", 11, "NFe", "3"));
}

TEST_F(EventosNFe, RecusasDoCancelamentoTemTextoDeCadaDocumento) {
    const QByteArray proc = Autorizada(9);
    Nota(12, 9, "2", proc, Protocolo(proc));
    const struct {
        int cStat;
        const char* tipo;
        QString esperado;
    } casos[] = {
        {501, "NFCe", QStringLiteral("Falha técnica no Cancelamento: O prazo legal para cancelamento de NFCe (30 minutos) "
                                     "expirou.\r\nPara estornar essa venda, realize uma NFe de Devolução.")},
        {501, "NFe", QStringLiteral("Falha técnica no Cancelamento: O prazo legal para cancelamento desta NF-e expirou.\r\n"
                                    "Para desfazer a operação, emita uma NF-e de Devolução.")},
        {573, "NFe", QStringLiteral("Falha técnica no Cancelamento: Rejeição SEFAZ: 573 - Rejeicao 573")},
    };
    for (const auto& c : casos) {
        TSefazSimulada::TPasso p;
        p.cStat = c.cStat;
        sim->Roteirizar(p);
        EXPECT_EQ(Mensagem([&] { dm->CancelaNFe(QString::fromUtf8(proc), "Cliente desistiu da compra", 12, c.tipo, "C"); }),
                  c.esperado);
    }
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 12"), "2");
    // No answer at all: the communication text, inside the same wrapper.
    EnderecosSefaz::DefinirBaseDeTeste("https://127.0.0.1:1");
    EXPECT_EQ(Mensagem([&] { dm->CancelaNFe(QString::fromUtf8(proc), "Cliente desistiu da compra", 12, "NFe", "3"); }),
              "Falha técnica no Cancelamento: Erro de Comunicação com a SEFAZ. Tente novamente.");
}

TEST_F(EventosNFe, CartaDeCorrecaoRecusadaDizOMotivo) {
    const QByteArray proc = Autorizada(5);
    const QString chave = TNotaEnviada::DoXml(proc).chave;
    EXPECT_TRUE(dm->CartaCorrecao(chave, "11.222.333/0001-81", 1, "Endereco do destinatario: Rua das Flores, 10", "NFe"));
    TSefazSimulada::TPasso p;
    p.cStat = 594;
    p.xMotivo = "Rejeicao: O numero de sequencia do evento informado e maior que o permitido";
    sim->Roteirizar(p);
    EXPECT_EQ(Mensagem([&] { dm->CartaCorrecao(chave, "11222333000181", 2, "Endereco do destinatario: Rua B, 2", "NFe"); }),
              "Erro:\r\n594 - Rejeicao: O numero de sequencia do evento informado e maior que o permitido");
}

TEST_F(EventosNFe, InutilizacaoSegueAResposta) {
    const struct {
        int cStat;
        bool ok;
    } casos[] = {{102, true}, {563, true}, {256, true}, {241, false}};
    for (const auto& c : casos) {
        TSefazSimulada::TPasso p;
        p.cStat = c.cStat;
        sim->Roteirizar(p);
        if (c.ok) {
            EXPECT_TRUE(dm->Inutilizar("Numero pulado na emissao", "11.222.333/0001-81", "2026", "55", "1", 20, 21, "NFe"))
                << c.cStat;
            continue;
        }
        try {
            dm->Inutilizar("Numero pulado na emissao", "11222333000181", "2026", "55", "1", 20, 21, "NFe");
            ADD_FAILURE() << "inutilizacao recusada aceita";
        } catch (const EInutilizacaoNaoHomologada& e) {
            EXPECT_EQ(e.cStat, 241);
            EXPECT_FALSE(e.Titulo.isEmpty());
            EXPECT_TRUE(e.Mensagem().contains("241"));
        }
    }
    // Blanks count here: 15 characters with blanks pass, 14 do not.
    EXPECT_EQ(Mensagem([&] { dm->Inutilizar("14 caracteres.", "11222333000181", "2026", "55", "1", 22, 22, "NFe"); }),
              "Justificativa de Inutilização deve ter mais de 15 caracteres!");
    EXPECT_TRUE(dm->Inutilizar("15 caracteres!!", "11222333000181", "2026", "55", "1", 22, 22, "NFe"));
    EXPECT_EQ(Mensagem([&] { dm->Inutilizar("Numero pulado na emissao", "11222333000181", "20x6", "55", "1", 23, 23, "NFe"); }),
              "'20x6' não é um número inteiro válido.");
}

TEST_F(EventosNFe, RecuperacaoSoComANotaAutorizada) {
    const QByteArray proc = Autorizada(3);
    Nota(13, 3, "1", ProcNFe::Nota(proc));
    EXPECT_TRUE(dm->RecuperaNFe(13, QString::fromUtf8(ProcNFe::Nota(proc)), Decimal(), Decimal(), Decimal(), "NFe"));
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 13"), "2");
    EXPECT_EQ(Texto("select PROTOCOLO from NFE_MASTER where CODIGO = 13"), Protocolo(proc));
    EXPECT_TRUE(ProcNFe::EhProc(Texto("select XML from NFE_MASTER where CODIGO = 13").toUtf8()));

    // A note the authority never received: nothing written.
    TNFe n = NotasDeTeste::NFeCompleta(4);
    n.infNFe.Id.clear();
    ChaveAcesso::Preencher(n);
    const QByteArray nunca = NotasDeTeste::Assinada(n, *cert);
    Nota(14, 4, "1", nunca);
    EXPECT_TRUE(Mensagem([&] { dm->RecuperaNFe(14, QString::fromUtf8(nunca), Decimal(), Decimal(), Decimal(), "NFe"); })
                    .startsWith("Status:\r217-"));
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 14"), "1");
}

TEST_F(EventosNFe, NotaAbertaNoTopoDaSerieSaiEDevolveONumero) {
    TNumeracaoFiscal num(dados->Conexao);
    ASSERT_EQ(num.ProximoNumeroFiscal("55", 1, "1", 0, false), 1);
    Nota(20, 1, "1");
    EXPECT_EQ(dm->ExcluirNotaAberta(20, 1, "1", 1, QDateTime()), enExcluida);
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER where CODIGO = 20"), "0");
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "1", 0, false), 1);
    EXPECT_EQ(boletos->chamadas, QStringList{"20 NF-e 1"});
    // A note not open is left as it is, without a word.
    Nota(21, 1, "2");
    dialogos.clear();
    EXPECT_EQ(dm->ExcluirNotaAberta(21, 1, "1", 1, QDateTime()), enMantidaAberta);
    EXPECT_TRUE(dialogos.isEmpty());
}

TEST_F(EventosNFe, NotaAbertaNoMeioDaSerieSoBaixaBoletoDepoisDaDecisao) {
    TNumeracaoFiscal num(dados->Conexao);
    for (int i = 1; i <= 2; ++i) num.ProximoNumeroFiscal("55", 1, "1", 0, false);
    Nota(30, 1, "1");
    Nota(31, 2, "1");

    resposta = "Não";
    EXPECT_EQ(dm->ExcluirNotaAberta(30, 1, "1", 1, QDateTime()), enMantidaAberta);
    EXPECT_TRUE(boletos->chamadas.isEmpty());
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith("Numeração fiscal | O número 1 (série 1) já não é o último da série."));

    resposta = "Cancelar";   // the justification prompt given up
    EXPECT_EQ(dm->ExcluirNotaAberta(30, 1, "1", 1, QDateTime()), enMantidaAberta);
    EXPECT_TRUE(boletos->chamadas.isEmpty());

    // The bank refuses: the note stays open and nothing is voided.
    resposta = "Sim";
    boletos->recusar = "Banco fora do ar";
    dialogos.clear();
    EXPECT_EQ(dm->ExcluirNotaAberta(30, 1, "1", 1, QDateTime()), enMantidaAberta);
    EXPECT_EQ(sim->Requisicoes().count("inutNFe"), 0);
    EXPECT_TRUE(dialogos.last().startsWith("Nota não excluída | Banco fora do ar"));

    boletos->recusar.clear();
    EXPECT_EQ(dm->ExcluirNotaAberta(30, 1, "1", 1, QDateTime(QDate(2026, 3, 1), QTime())), enInutilizada);
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 30"), "5");
    EXPECT_EQ(sim->Requisicoes().count("inutNFe"), 1);

    // Refused by the authority: the note stays open and the user reads why.
    TSefazSimulada::TPasso p;
    p.cStat = 241;
    sim->Roteirizar(p);
    num.ProximoNumeroFiscal("55", 1, "1", 0, false);   // number 2 is no longer the top
    dialogos.clear();
    EXPECT_EQ(dm->ExcluirNotaAberta(31, 1, "1", 2, QDateTime()), enMantidaAberta);
    EXPECT_EQ(Texto("select SITUACAO from NFE_MASTER where CODIGO = 31"), "1");
    EXPECT_TRUE(dialogos.last().contains("Não foi possível inutilizar o número 2.")) << dialogos.last().toStdString();
}

// The state-registration query at the state's registry (simulated): the
// enabled registration wins and goes into the register as digits with its
// regime; a CPF goes as CPF; no taxpayer in the state (259) says nothing; a
// refusal and a state without the service come back as the reason.
TEST_F(EventosNFe, ConsultaDeIENoCadastroDaSefaz) {
    TSefazSimulada::TContribuinte baixada, ativa;
    baixada.IE = QStringLiteral("110.042.490.000");
    baixada.cSit = 0;
    ativa.IE = QStringLiteral("110.042.490.114");
    ativa.xRegApur = QStringLiteral("SIMPLES NACIONAL");
    sim->Cadastrar(QStringLiteral("11444777000161"), baixada);
    sim->Cadastrar(QStringLiteral("11444777000161"), ativa);
    sim->Cadastrar(QStringLiteral("11144477735"), baixada);
    std::vector<TdmNFe::TCadastroIE> aplicados;
    auto aplicar = [&](const TdmNFe::TCadastroIE& c) { aplicados.push_back(c); };

    EXPECT_EQ(dm->ConsultaIE(QStringLiteral("11.444.777/0001-61"), QStringLiteral("sp"), aplicar), QString()) << sim->UltimoErro().toStdString();
    ASSERT_EQ(aplicados.size(), 1u);
    EXPECT_EQ(aplicados[0].ie, "110042490114");
    EXPECT_EQ(aplicados[0].regime, "SIMPLES");
    EXPECT_TRUE(aplicados[0].habilitada);
    EXPECT_TRUE(sim->Chamadas().back().caminho.endsWith("cadconsultacadastro4.asmx")) << sim->Chamadas().back().caminho.toStdString();

    EXPECT_EQ(dm->ConsultaIE(QStringLiteral("111.444.777-35"), QStringLiteral("SP"), aplicar), QString());
    ASSERT_EQ(aplicados.size(), 2u) << "o CPF foi como CPF";
    EXPECT_FALSE(aplicados[1].habilitada);

    EXPECT_EQ(dm->ConsultaIE(QStringLiteral("11222333000181"), QStringLiteral("SP"), aplicar), QString()) << "259: nao contribuinte";
    TSefazSimulada::TPasso recusa;
    recusa.cStat = 999;
    recusa.xMotivo = QStringLiteral("Rejeicao: Erro nao catalogado");
    sim->Roteirizar(recusa);
    EXPECT_EQ(dm->ConsultaIE(QStringLiteral("11222333000181"), QStringLiteral("SP"), aplicar), "Rejeicao: Erro nao catalogado");
    EXPECT_EQ(dm->ConsultaIE(QStringLiteral("11222333000181"), QStringLiteral("MG"), aplicar),
              QString::fromUtf8("Não há endereço da SEFAZ para a UF MG neste serviço."));
    EXPECT_EQ(dm->ConsultaIE(QString(), QStringLiteral("SP"), aplicar), QString());
    EXPECT_EQ(aplicados.size(), 2u);
}

// In the person editor: "Buscar" on a CNPJ fills the address from the CNPJ
// service and the state registration from the state's registry, through the
// query the fiscal screens install at start-up.
TEST_F(EventosNFe, CadastroDePessoaBuscaAIENaSefaz) {
    QDir().mkpath(NaPasta("Certificados"));
    QFile::copy(pasta.filePath("loja.pfx"), NaPasta("Certificados/loja.pfx"));
    ASSERT_TRUE(EnderecosSefaz::DefinirHomologacaoLocal(sim->Base(), sim->ArquivoCA()));
    TSefazSimulada::TContribuinte c;
    c.IE = QStringLiteral("110.042.490.114");
    sim->Cadastrar(QStringLiteral("11444777000161"), c);
    TRegistroShell registro;
    RegistrarTelasNFe(registro);
    TfrmCadPessoa f(*dados, 0);
    f.ConsultarCnpj = [](const QString&, TPessoa& p) {
        p.razao = QStringLiteral("MERCADO DO BAIRRO LTDA");
        p.uf = QStringLiteral("SP");
    };
    f.cbTipo->setCurrentText(QString::fromUtf8("JURÍDICA"));
    f.edCnpj->setText(QStringLiteral("11.444.777/0001-61"));
    f.BuscarCnpj();
    DefinirConsultaIE({});
    DefinirContingenciaEditorNFe({});
    DefinirEnvioEmailNFe({});
    EnderecosSefaz::DefinirHomologacaoLocal({}, {});
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(f.edIe->text(), "110042490114");
    EXPECT_EQ(f.cbRegime->currentText(), "NORMAL");
    EXPECT_EQ(f.cbIsento->currentData().toString(), "0");
}
