// The MDF-e events after the manifest is authorised by the simulated
// authority (every one checked there against its own schema and kept signed
// for outside checking), and the not-closed query with its reconciliation.
#include "LojaMDFe.h"

#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/DmMDFe.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/mdfe/NaoEncerradosMDFe.h"
#include "fiscal/transport/mdfe/TransmissaoMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
class EventosMDFeAutorizado : public LojaMDFe {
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
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo;
            mensagens << p.mensagem;
            return TRespostaDialogo{p.padrao, {}};
        });
        TTransmissaoMDFe(*con, comp, 1, 7).Transmitir();
        chave = Valor("select CHAVE from MDFE_MASTER where CODIGO = 1");
        protocolo = Valor("select PROTOCOLO from MDFE_MASTER where CODIGO = 1");
        ASSERT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "T");
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        EnderecosMDFe::DefinirBaseDeTeste({});
        sim.reset();
    }
    // The last event's signed XML kept for outside checking.
    void GuardarUltimoEvento(const QString& nome) {
        const QString xml = Valor("select first 1 XML_EVENTO from MDFE_EVENTOS order by CODIGO desc");
        CertificadosDeTeste::Gravar(ArtefatoMDFe(nome), xml.toUtf8());
        EXPECT_TRUE(Xmlsec1ConfereMDFe(ArtefatoMDFe(nome), "infEvento")) << nome.toStdString();
    }
    static TMDFePagtoEvento Pagamento() {
        TMDFePagtoEvento p;
        p.xNome = "JOAO DA SILVA";
        p.CPFCNPJ = "529.982.247-25";
        p.vContrato = 1500;
        p.comp = {{3, 1400, "FRETE"}, {4, 100, "CARGA"}};
        p.codBanco = "001";
        p.codAgencia = "1234";
        return p;
    }
    std::unique_ptr<TSefazSimulada> sim;
    TComponenteMDFe comp;
    QString chave, protocolo;
    QStringList dialogos, mensagens;
};
}  // namespace

TEST_F(EventosMDFeAutorizado, EncerramentoLevaAEUmaVezESegundoERecusado) {
    TDmMDFe dm(*con, comp, 7);
    EXPECT_THROW(dm.EnviarEncerramento(chave, protocolo, "11.222.333/0001-81", 43, 3550308), Excecao);   // a city of another state
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 0);
    EXPECT_TRUE(dm.EnviarEncerramento(chave, protocolo, "11.222.333/0001-81", 43, 4314902)) << sim->UltimoErro().toStdString();
    GuardarUltimoEvento("mdfe-evento-encerramento.xml");
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "E");
    EXPECT_EQ(ProtocoloEncerramentoMDFe(*con, chave), Valor("select N_PROT from MDFE_EVENTOS where TIPO_EVENTO = 110112"));
    try {
        dm.EnviarEncerramento(chave, protocolo, "11222333000181", 43, 4314902);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_TRUE(e.Mensagem().startsWith("631 - ")) << e.Mensagem().toStdString();
    }
    EXPECT_EQ(Valor("select count(*) from MDFE_EVENTOS"), "1");
}

TEST_F(EventosMDFeAutorizado, SegundoCondutorDepoisDeCondutorEPagamentoTomaSequencia3) {
    TDmMDFe dm(*con, comp, 7);
    EXPECT_EQ(ProximaSequenciaEventoMDFe(*con, chave), 1);
    EXPECT_TRUE(dm.EnviarInclusaoCondutor(chave, "11222333000181", "MARIA SOUZA", "111.444.777-35", ProximaSequenciaEventoMDFe(*con, chave)))
        << sim->UltimoErro().toStdString();
    GuardarUltimoEvento("mdfe-evento-condutor.xml");
    EXPECT_TRUE(dm.EnviarPagtoOperacao(chave, "11222333000181", Pagamento(), ProximaSequenciaEventoMDFe(*con, chave)))
        << sim->UltimoErro().toStdString();
    GuardarUltimoEvento("mdfe-evento-pagamento.xml");
    EXPECT_EQ(ProximaSequenciaEventoMDFe(*con, chave), 3);
    EXPECT_TRUE(dm.EnviarInclusaoCondutor(chave, "11222333000181", "PEDRO LIMA", "52998224725", ProximaSequenciaEventoMDFe(*con, chave)));
    EXPECT_EQ(Valor("select list(TIPO_EVENTO || ':' || N_SEQ_EVENTO, ',') from (select * from MDFE_EVENTOS order by CODIGO)"),
              "110114:1,110116:2,110114:3");
    TMDFePagtoEvento alterado = Pagamento();
    alterado.PIX = "joao@exemplo.com.br";
    EXPECT_TRUE(dm.EnviarAlteracaoPagto(chave, "11222333000181", alterado, 4)) << sim->UltimoErro().toStdString();
    GuardarUltimoEvento("mdfe-evento-alteracao-pagamento.xml");
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "T");
}

// The authority refuses a second event of the same type and sequence number
// for a key, as a duplicity: a driver sent again with sequence 1 is not
// registered, the next sequence is.
TEST_F(EventosMDFeAutorizado, MesmoEventoNaMesmaSequenciaRecusadoPorDuplicidade) {
    TDmMDFe dm(*con, comp, 7);
    ASSERT_TRUE(dm.EnviarInclusaoCondutor(chave, "11222333000181", "MARIA SOUZA", "111.444.777-35", 1)) << sim->UltimoErro().toStdString();
    QString recusa;
    try {
        dm.EnviarInclusaoCondutor(chave, "11222333000181", "PEDRO LIMA", "52998224725", 1);
    } catch (const std::exception& e) {
        recusa = MensagemDaExcecao(e);
    }
    EXPECT_EQ(recusa, "631 - Rejeicao: Duplicidade de evento");
    EXPECT_EQ(ProximaSequenciaEventoMDFe(*con, chave), 2);
    EXPECT_TRUE(dm.EnviarInclusaoCondutor(chave, "11222333000181", "PEDRO LIMA", "52998224725", ProximaSequenciaEventoMDFe(*con, chave)))
        << sim->UltimoErro().toStdString();
    EXPECT_EQ(Valor("select list(TIPO_EVENTO || ':' || N_SEQ_EVENTO, ',') from (select * from MDFE_EVENTOS where CSTAT = 135 order by CODIGO)"),
              "110114:1,110114:2");
}

// A driver sent without an answer stays pending. Sending the same driver again only sends that pending event; sending
// another driver sends the pending one first and then the new one, with the next sequence: nothing the operator typed
// is taken for sent when it was not.
TEST_F(EventosMDFeAutorizado, EventoPendenteNaoEngoleOutroDoMesmoTipo) {
    TDmMDFe dm(*con, comp, 7);
    const auto semResposta = [&] {
        TSefazSimulada::TPasso p;
        p.cStat = 500;
        p.segundosSemResposta = 3;
        sim->Roteirizar(p);
    };
    const QString eventos = QStringLiteral("select list(N_SEQ_EVENTO || ':' || coalesce(CSTAT, 0), ',') from (select * from MDFE_EVENTOS order by CODIGO)");
    semResposta();
    EXPECT_THROW(dm.EnviarInclusaoCondutor(chave, "11222333000181", "MARIA SOUZA", "111.444.777-35", 1), std::exception);
    ASSERT_EQ(Valor(eventos), "1:0");
    EXPECT_TRUE(dm.EnviarInclusaoCondutor(chave, "11222333000181", "PEDRO LIMA", "52998224725", ProximaSequenciaEventoMDFe(*con, chave)))
        << sim->UltimoErro().toStdString();
    EXPECT_EQ(Valor(eventos), "1:135,2:135");
    EXPECT_EQ(Valor("select list(N_SEQ_EVENTO, ',') from MDFE_EVENTOS where XML_EVENTO containing 'PEDRO LIMA'"), "2");
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 3);
    // The same driver typed again after no answer: only the pending event goes.
    semResposta();
    EXPECT_THROW(dm.EnviarInclusaoCondutor(chave, "11222333000181", "ANA COSTA", "529.982.247-25", 3), std::exception);
    EXPECT_TRUE(dm.EnviarInclusaoCondutor(chave, "11222333000181", "ANA COSTA", "529.982.247-25", ProximaSequenciaEventoMDFe(*con, chave)));
    EXPECT_EQ(Valor(eventos), "1:135,2:135,3:135");
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 5);
}

TEST_F(EventosMDFeAutorizado, InclusaoDeDFeDeChavesColadas) {
    const QString k1 = ChaveNFe(2001), k2 = ChaveNFe(2002);
    const QStringList chaves = ChavesDoTexto(k1 + "\n 4326 \n" + k2 + ";" + k1);
    EXPECT_EQ(chaves, QStringList({k1, k2}));
    TDmMDFe dm(*con, comp, 7);
    try {
        dm.EnviarInclusaoDFe(chave, "11222333000181", {}, 0, 1);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Informe ao menos uma chave NFe para inclusao");
    }
    EXPECT_TRUE(dm.EnviarInclusaoDFe(chave, "11222333000181", chaves, 0, 1)) << sim->UltimoErro().toStdString();
    GuardarUltimoEvento("mdfe-evento-inclusao-dfe.xml");
    const QString xml = Valor("select XML_EVENTO from MDFE_EVENTOS");
    EXPECT_EQ(xml.count("<chNFe>"), 2);
    EXPECT_TRUE(xml.contains("<nProt>" + protocolo + "</nProt>"));
}

TEST_F(EventosMDFeAutorizado, ComponenteForaDe01a04E99Recusado) {
    struct {
        const char* codigo;
        int tipo;
    } casos[] = {{"01", 0}, {"02", 1}, {"03", 2}, {"04", 3}, {"99", 4}, {"05", -1}, {"00", -1}, {"9", -1}, {"", -1}, {"ab", -1}};
    for (const auto& c : casos) EXPECT_EQ(TipoComponenteDoCodigo(c.codigo), c.tipo) << c.codigo;
    TMDFePagtoEvento p = Pagamento();
    p.comp = {{5, 10, "X"}};
    EXPECT_THROW(TDmMDFe(*con, comp, 7).EnviarPagtoOperacao(chave, "11222333000181", p, 1), Excecao);
    p.comp.clear();
    EXPECT_THROW(TDmMDFe(*con, comp, 7).EnviarPagtoOperacao(chave, "11222333000181", p, 1), Excecao);
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 0);
}

TEST_F(EventosMDFeAutorizado, NaoEncerradosConciliaCadaTransmitidoEGuardaSoAListaDaEmpresa) {
    // Three more authorised manifests of the company: one closed and one
    // cancelled at the authority behind the system's back, one still open.
    auto autorizado = [&](int codigo, int numero) {
        Sql(QStringLiteral("insert into MDFE_MASTER select %1, FK_EMPRESA, SERIE, %2, DATA, null, 'A', null, null, null, TIPO_MDFE, TIPO, "
                           "MODAL, FK_TRANSPORTADOR, FK_MOTORISTA, PLACA, CARGA_PROPRIA, UF_INICIO, UF_FIM, ID_ORIGEM, ID_DESTINO, "
                           "ID_MUNICIPIO, QTD_CTE, VALOR_CARGA, QTD_CARGA, UNIDADE_CARGA, TIPO_CARGA, PRODUTO_PREDOMINANTE, COD_BARRA, "
                           "NCM, INFCPL, INFADFISCO, DH_INI_VIAGEM, IND_CANAL_VERDE, IND_CARREGA_POSTERIOR, IND_ALTO_DESEMP, "
                           "CATEG_COMB_VEIC, COD_AG_PG, RESP_VP, IND_PAG, RESP_SEGURO, CNPJ_RESPONSAVEL, NOME_SEGURADORA, "
                           "CPF_SEGURADORA, NUMERO_APOLICE, NUMERO_AVERBACAO, NUMEROAVERBACAO, FK_RESP_TECNICO, C_EMI_MDF, null, null, "
                           "null, null from MDFE_MASTER where CODIGO = 1").arg(codigo).arg(numero));
        Sql(QStringLiteral("insert into MDFE_DETALHE (CODIGO, FK_MDFE_MASTER, CHAVE, FK_DESTINATARIO) values (%1 + 100, %1, '%2', 1)")
                .arg(codigo).arg(ChaveNFe(3000 + codigo)));
        TTransmissaoMDFe(*con, comp, codigo, 7).TransmitirMDFe();
        return Valor(QStringLiteral("select CHAVE from MDFE_MASTER where CODIGO = %1").arg(codigo));
    };
    const QString encerrado = autorizado(2, 20), cancelado = autorizado(3, 21);
    sim->EncerrarMDFe(encerrado);
    sim->CancelarMDFe(cancelado);
    Sql("insert into MDFE_ENCERRAR (CHAVE, PROTOCOLO, FK_EMPRESA) values ('OUTRA-EMPRESA-0000000000000000000000000001', '1', 2)");
    Sql("insert into MDFE_ENCERRAR (CHAVE, PROTOCOLO, FK_EMPRESA) values ('VELHA-DA-EMPRESA-000000000000000000000001', '1', 1)");
    dialogos.clear();
    TNaoEncerradosMDFe tela(*con, comp, 1, 7);
    const TConferenciaMDFe c = tela.Pesquisar();
    EXPECT_EQ(c.Encerrados, 1);
    EXPECT_EQ(c.Cancelados, 1);
    EXPECT_EQ(c.Inconclusivos, 0);
    EXPECT_EQ(Valor(QStringLiteral("select list(CODIGO || SITUACAO, ',') from (select * from MDFE_MASTER order by CODIGO)")), "1T,2E,3C");
    ASSERT_EQ(tela.Lista().size(), 1u);
    EXPECT_EQ(tela.Lista().front().Chave, chave);
    EXPECT_EQ(Valor("select count(*) from MDFE_ENCERRAR where FK_EMPRESA = 2"), "1");   // the other company's list stays
    EXPECT_EQ(dialogos, QStringList{"Conferência com a Sefaz"});
    EXPECT_TRUE(mensagens.back().contains("1 já estavam ENCERRADOS")) << mensagens.back().toStdString();

    // Closing the listed one: 'E' here and in the list; nothing open is left.
    EXPECT_TRUE(tela.Encerrar(chave, protocolo)) << sim->UltimoErro().toStdString();
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "E");
    EXPECT_TRUE(tela.Lista().empty());
    dialogos.clear();
    tela.Pesquisar();   // 112: nothing open and nothing in T to reconcile
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(',').toStdString();
}

// The console's event menu: only an authorised manifest, each event under the next sequence.
TEST_F(EventosMDFeAutorizado, MenuDeEventosDoConsole) {
    EXPECT_EQ(IncluirDFeMDFe(*con, comp, 1, ChaveNFe(4001) + " 12345 " + ChaveNFe(4002), 7), 2) << sim->UltimoErro().toStdString();
    IncluirCondutorMDFe(*con, comp, 1, "PEDRO LIMA", "529.982.247-25", 7);
    EXPECT_EQ(Valor("select list(TIPO_EVENTO || ':' || N_SEQ_EVENTO, ',') from (select * from MDFE_EVENTOS order by CODIGO)"),
              "110115:1,110114:2");
    Sql("update MDFE_MASTER set SITUACAO = 'E' where CODIGO = 1");
    EXPECT_THROW(IncluirCondutorMDFe(*con, comp, 1, "PEDRO LIMA", "52998224725", 7), Excecao);
    EXPECT_EQ(Valor("select count(*) from MDFE_EVENTOS"), "2");
}

// The payment of the operation and its change as the event menu sends them:
// each refusal in Portuguese with nothing sent, then both events registered
// with the next sequence, the component's layout code and where it is paid.
TEST_F(EventosMDFeAutorizado, PagamentoDaOperacaoDoMenuRecusaOuRegistra) {
    const auto pedido = [] {
        TPedidoPagamentoMDFe p;
        p.Nome = "JOAO DA SILVA";
        p.CpfCnpj = "529.982.247-25";
        p.Contrato = Decimal(150000, 2);
        p.Componente = "4";
        p.ValorComponente = Decimal(150000, 2);
        p.Descricao = "FRETE";
        p.Pix = "joao@exemplo.com.br";
        return p;
    };
    Sql("update MDFE_MASTER set TIPO = 'NENHUM' where CODIGO = 1");
    EXPECT_THROW(EnviarPagamentoMDFe(*con, comp, 1, pedido(), 7), Excecao);
    Sql("update MDFE_MASTER set TIPO = 'TAC' where CODIGO = 1");
    const std::function<void(TPedidoPagamentoMDFe&)> estragos[] = {
        [](TPedidoPagamentoMDFe& p) { p.Nome = "  "; },
        [](TPedidoPagamentoMDFe& p) { p.Nome = QString(61, 'A'); },
        [](TPedidoPagamentoMDFe& p) { p.CpfCnpj = "5299822472"; },
        [](TPedidoPagamentoMDFe& p) { p.CpfCnpj = QString::fromUtf8("５２９９８２２４７２５"); },
        [](TPedidoPagamentoMDFe& p) { p.Contrato = Decimal(-1, 2); },
        [](TPedidoPagamentoMDFe& p) { p.ValorComponente = Decimal(-1, 2); },
        [](TPedidoPagamentoMDFe& p) { p.Componente = "05"; },
        [](TPedidoPagamentoMDFe& p) { p.Componente = "x"; },
        [](TPedidoPagamentoMDFe& p) { p.Pix.clear(); },
        [](TPedidoPagamentoMDFe& p) { p.Pix.clear(), p.Banco = "001"; },
    };
    int caso = 0;
    for (const auto& estragar : estragos) {
        TPedidoPagamentoMDFe p = pedido();
        estragar(p);
        EXPECT_THROW(EnviarPagamentoMDFe(*con, comp, 1, p, 7), Excecao) << "caso " << caso;
        ++caso;
    }
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 0);
    EnviarPagamentoMDFe(*con, comp, 1, pedido(), 7);
    GuardarUltimoEvento("mdfe-evento-pagamento-do-menu.xml");
    TPedidoPagamentoMDFe alteracao = pedido();
    alteracao.Alteracao = true;
    alteracao.Pix.clear();
    alteracao.Banco = "001";
    alteracao.Agencia = "1234";
    alteracao.Componente = "99";
    EnviarPagamentoMDFe(*con, comp, 1, alteracao, 7);
    GuardarUltimoEvento("mdfe-evento-alteracao-do-menu.xml");
    EXPECT_EQ(Valor("select list(TIPO_EVENTO || ':' || N_SEQ_EVENTO, ',') from (select * from MDFE_EVENTOS order by CODIGO)"),
              "110116:1,110117:2");
    const QString pagamento = Valor("select first 1 XML_EVENTO from MDFE_EVENTOS order by CODIGO");
    EXPECT_TRUE(pagamento.contains("<tpComp>04</tpComp>") && pagamento.contains("<PIX>joao@exemplo.com.br</PIX>")) << pagamento.toStdString();
    const QString alterado = Valor("select first 1 XML_EVENTO from MDFE_EVENTOS order by CODIGO desc");
    EXPECT_TRUE(alterado.contains("<tpComp>99</tpComp>") && alterado.contains("<codBanco>001</codBanco><codAgencia>1234</codAgencia>"))
        << alterado.toStdString();
}

// "F6 · Recuperar": the stored XML asked at the authority puts the row right.
TEST_F(EventosMDFeAutorizado, RecuperarAcertaASituacaoPeloQueASefazResponde) {
    Sql("update MDFE_MASTER set SITUACAO = 'D', PROTOCOLO = null where CODIGO = 1");
    TRecuperacaoMDFe r = RecuperarMDFe(*con, comp, 1);
    EXPECT_EQ(r.cStat, 100);
    EXPECT_EQ(Valor("select SITUACAO || '|' || PROTOCOLO || '|' || CHAVE from MDFE_MASTER where CODIGO = 1"), "T|" + protocolo + "|" + chave);

    // A key the authority does not know: nothing changes.
    const QString outra = chave.left(43) + (chave.endsWith('1') ? "2" : "1");
    Sql(QStringLiteral("update MDFE_MASTER set SITUACAO = 'D', XML = replace(XML, '%1', '%2') where CODIGO = 1").arg(chave, outra));
    r = RecuperarMDFe(*con, comp, 1);
    EXPECT_NE(r.cStat, 100);
    EXPECT_NE(r.cStat, 0);
    EXPECT_TRUE(r.Situacao.isEmpty());
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "D");
    Sql(QStringLiteral("update MDFE_MASTER set SITUACAO = 'T', XML = replace(XML, '%1', '%2') where CODIGO = 1").arg(outra, chave));

    // Closed at the authority while the row still says 'T'.
    ASSERT_TRUE(TDmMDFe(*con, comp, 7).EnviarEncerramento(chave, protocolo, "11222333000181", 43, 4314902)) << sim->UltimoErro().toStdString();
    Sql("update MDFE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    r = RecuperarMDFe(*con, comp, 1);
    EXPECT_EQ(r.cStat, 132);
    EXPECT_EQ(r.Situacao, "E");
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "E");
}

// The closing's cancellation: only a closed manifest, only with the closing's protocol kept.
TEST_F(EventosMDFeAutorizado, CancelarEncerramentoSoDoEncerradoComProtocolo) {
    const QString motivo = "Encerrado por engano antes da entrega";
    EXPECT_THROW(CancelarEncerramentoMDFe(*con, comp, 1, motivo, 7), Excecao);
    Sql("update MDFE_MASTER set SITUACAO = 'E' where CODIGO = 1");
    EXPECT_FALSE(CancelarEncerramentoMDFe(*con, comp, 1, motivo, 7));
    Sql("update MDFE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    ASSERT_TRUE(TDmMDFe(*con, comp, 7).EnviarEncerramento(chave, protocolo, "11222333000181", 43, 4314902));
    EXPECT_THROW(CancelarEncerramentoMDFe(*con, comp, 1, "curto", 7), Excecao);
    // The layout in force has no such event: the sender refuses it and nothing leaves.
    EXPECT_THROW(CancelarEncerramentoMDFe(*con, comp, 1, motivo, 7), Excecao);
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 1);
    EXPECT_EQ(Valor("select count(*) || '|' || max(TIPO_EVENTO) from MDFE_EVENTOS"), "1|110112");
}

// The editor's print: the DAMDFE in the MDF-e folder itself, the XML in the issuer's month folder.
TEST_F(EventosMDFeAutorizado, ImpressaoDoEditorGuardaOXmlNaPastaDoMes) {
    QTemporaryDir pasta;
    Sql(QStringLiteral("update VENDAS_PARAMETROS set MDFE_PATH_MDFE = '%1' where EMPRESA = 1").arg(pasta.path()));
    const QString mes = pasta.path() + "/" + Valor("select CNPJ from EMPRESA where CODIGO = 1").remove(QRegularExpression("[^0-9]")) + "/" +
                        Valor("select extract(year from DATA_EMISSAO) * 100 + extract(month from DATA_EMISSAO) from MDFE_MASTER");
    QFile::remove(mes + "/" + chave + "-mdfe.xml");
    EXPECT_EQ(ImprimirDAMDFE(*con, 1), pasta.path() + "/" + chave + "-mdfe.pdf");
    EXPECT_TRUE(QFileInfo::exists(pasta.path() + "/" + chave + "-mdfe.pdf"));
    QFile xml(mes + "/" + chave + "-mdfe.xml");
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(xml.readAll()), Valor("select XML from MDFE_MASTER where CODIGO = 1"));
    // A manifest not authorised nor off-line prints nothing.
    Sql("update MDFE_MASTER set SITUACAO = 'E' where CODIGO = 1");
    EXPECT_TRUE(ImprimirDAMDFE(*con, 1).isEmpty());
}
