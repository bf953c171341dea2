// The MDF-e console: its buttons by right and tab, the events menu by
// situation, the live checks of the event dialogs, and the console on
// screen (offscreen) with a manifest authorised by the simulated authority:
// the menu over F9, the payment asked dialog by dialog through Shift+F5,
// the DAMDFE in the issuer's month folder, the warnings of the 30 days and
// the 24 hours, and F11 on a manifest without XML.
#include "LojaMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/mdfe/TransmissaoMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmConsMDFe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
TEstadoCampo Estado(const std::function<void(const QString&, TEstadoCampo&)>& validar, const QString& texto) {
    TEstadoCampo e;
    validar(texto, e);
    return e;
}
}  // namespace

TEST(ValidadoresDoMenuMDFe, CPFCNPJComponenteEChaves) {
    const auto cpf = [](const QString& t, TEstadoCampo& e) { ValidarCPFCNPJ(t, e, true); };
    const auto doc = [](const QString& t, TEstadoCampo& e) { ValidarCPFCNPJ(t, e, false); };
    const QString chave1 = QString(43, '3') + '5', chave2 = QString(44, '4');
    const struct {
        std::function<void(const QString&, TEstadoCampo&)> validar;
        QString texto;
        bool libera;
        QString mensagem;
    } casos[] = {
        {cpf, "52998224725", true, "CPF completo."},
        {cpf, "529.982.247-25", true, "CPF completo."},
        {cpf, "5299822472", false, "Faltam 1 números para o CPF."},
        {cpf, "", false, "Digite os 11 números do CPF."},
        {cpf, "11222333000181", false, "O CPF tem 11 números."},
        {cpf, QString::fromUtf8("５２９９８２２４７２５"), false, "Use somente os números (0 a 9)."},
        {doc, "", false, "Digite os números: 11 do CPF ou 14 do CNPJ."},
        {doc, "112223330001", false, "Faltam 2 números para o CNPJ."},
        {doc, "11222333000181", true, "CNPJ completo."},
        {doc, "52998224725", true, "CPF completo."},
        {ValidarCodigoComponente, "1", true, "Componente 01."},
        {ValidarCodigoComponente, "4", true, "Componente 04."},
        {ValidarCodigoComponente, "99", true, "Componente 99."},
        {ValidarCodigoComponente, "5", false, "O código 05 não está na tabela do MDF-e: use 01, 02, 03, 04 ou 99."},
        {ValidarCodigoComponente, "0", false, "Informe um código de 01 a 99."},
        {ValidarCodigoComponente, "x", false, "Informe um código de 01 a 99."},
        {ValidarChaves, chave1, true, "1 chave de 44 dígitos."},
        {ValidarChaves, chave1 + ", 12345 ," + chave2, true, "2 chaves de 44 dígitos."},
        {ValidarChaves, "12345", false, "Cole as chaves separadas por vírgula."},
    };
    int caso = 0;
    for (const auto& c : casos) {
        const TEstadoCampo e = Estado(c.validar, c.texto);
        EXPECT_EQ(e.Libera, c.libera) << "caso " << caso;
        EXPECT_EQ(e.Texto, c.mensagem) << "caso " << caso;
        EXPECT_EQ(e.Nivel, c.libera ? TTipoDialogo::tdSucesso : TTipoDialogo::tdInfo) << "caso " << caso;
        ++caso;
    }
    // Split at commas only: blanks inside a piece are cleaned away, a short piece dropped.
    EXPECT_EQ(SepararChaves(" " + chave1 + " , 4326, " + chave2.left(20) + " " + chave2.mid(20) + ","), QStringList({chave1, chave2}));
}

TEST(BotoesDoConsoleMDFe, PorDireitoEAbaEMenuPorSituacao) {
    // Tabs: Transmitido, Aberto, Encerrado, Cancelado, Duplicidade, Contingência.
    EXPECT_EQ(AbasDoConsoleMDFe().size(), 6);
    const QString situacoes = "TAECDO";
    for (int aba = 0; aba < 6; ++aba) EXPECT_EQ(SituacaoDaAbaMDFe(aba), QString(situacoes[aba]));
    const auto linha = [](const TBotoesConsoleMDFe& b) {
        QString r;
        for (bool x : {b.Novo, b.Alterar, b.Cancelar, b.Recuperar, b.Encerrar, b.Imprimir, b.Eventos, b.Relatorio, b.Enviar}) r += x ? '1' : '0';
        return r;
    };
    //            Novo Alterar Cancelar Recuperar Encerrar Imprimir Eventos Relatorio Enviar
    const char* comEditar[] = {"101111111", "111010010", "100010111", "100010011", "100110010", "110011010"};
    const char* semEditar[] = {"000001011", "000000010", "000000011", "000000011", "000000010", "000001010"};
    for (int aba = 0; aba < 6; ++aba) {
        EXPECT_EQ(linha(BotoesDoConsoleMDFe(true, true, aba)), comEditar[aba]) << "aba " << aba;
        EXPECT_EQ(linha(BotoesDoConsoleMDFe(false, false, aba)), semEditar[aba]) << "aba " << aba;
    }
    const TEventoMenuMDFe eventos[] = {TEventoMenuMDFe::IncluirCondutor, TEventoMenuMDFe::IncluirDFe, TEventoMenuMDFe::CancelarEncerramento,
                                       TEventoMenuMDFe::PagtoOperacao, TEventoMenuMDFe::AlteracaoPagto};
    const std::pair<const char*, const char*> porSituacao[] = {{"T", "11011"}, {"E", "00100"}, {"A", "00000"}, {"C", "00000"}, {"", "00000"}};
    for (const auto& [s, esperado] : porSituacao) {
        QString r;
        for (TEventoMenuMDFe e : eventos) r += EventoDoMenuHabilitado(e, s) ? '1' : '0';
        EXPECT_EQ(r, esperado) << s;
    }
}

namespace {
class TelaConsoleMDFe : public LojaMDFe {
protected:
    void SetUp() override {
        LojaMDFe::SetUp();
        Relogio::Congelar(QDateTime(QDate::currentDate(), QTime(10, 0)));
        Sql("update MDFE_MASTER set DATA = current_date where CODIGO = 1");
        Sql(QStringLiteral("update VENDAS_PARAMETROS set MDFE_PATH_MDFE = '%1' where EMPRESA = 1").arg(pasta.path()));
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosMDFe::DefinirBaseDeTeste(sim->Base());
        comp.tpAmb = 2;
        comp.pastaEsquemas = NotasDeTeste::PastaEsquemas();
        comp.arquivoCAs = sim->ArquivoCA();
        comp.limiteSegundos = 2;
        comp.certificado = certificado;
        Responder({});
        TTransmissaoMDFe(*con, comp, 1, 7).Transmitir();
        ASSERT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "T");
        Sql("update MDFE_MASTER set TIPO = 'TAC' where CODIGO = 1");
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        dados.eSupervisor = true;
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        EnderecosMDFe::DefinirBaseDeTeste({});
        sim.reset();
        Relogio::Soltar();
    }
    // Scripted answers: a text for an input dialog by its guide line, a button by its caption; else the default.
    void Responder(QMap<QString, QString> respostas) {
        dialogos.clear();
        mensagens.clear();
        DefinirApresentadorDialogo([this, respostas](const TPedidoDialogo& p) {
            dialogos << (p.linhaGuia.isEmpty() ? p.titulo : p.linhaGuia);
            mensagens << p.mensagem;
            if (p.forma != TPedidoDialogo::Forma::Padrao)
                return respostas.contains(p.linhaGuia) ? TRespostaDialogo{1, respostas.value(p.linhaGuia)} : TRespostaDialogo{-1, {}};
            const int i = int(p.botoes.indexOf(respostas.value(p.mensagem)));
            return TRespostaDialogo{i >= 0 ? i : p.padrao, {}};
        });
    }
    std::unique_ptr<TfrmConsMDFe> Console() {
        auto tela = std::make_unique<TfrmConsMDFe>(dados, nullptr);
        tela->CriarComponente = [this] { return comp; };
        tela->resize(1366, 700);
        tela->show();
        QApplication::processEvents();
        return tela;
    }
    QString Eventos() { return Valor("select list(TIPO_EVENTO || ':' || N_SEQ_EVENTO || ':' || CSTAT, ',') from (select * from MDFE_EVENTOS order by CODIGO)"); }
    QTemporaryDir pasta;
    TDados dados;
    std::unique_ptr<TSefazSimulada> sim;
    TComponenteMDFe comp;
    QStringList dialogos, mensagens;
};

const QMap<QString, QString> kPagamento = {{"Nome do responsável", "JOAO DA SILVA"},
                                           {"CPF ou CNPJ do responsável", "52998224725"},
                                           {"Valor do contrato", "1500,00"},
                                           {"Componente do pagamento", "4"},
                                           {"Valor do componente", "1500,00"},
                                           {"Descrição do componente", "FRETE"},
                                           {"Chave PIX do recebedor", "joao@exemplo.com.br"}};
}  // namespace

TEST_F(TelaConsoleMDFe, MenuDeEventosSobreOF9EPagamentoPeloShiftF5) {
    auto tela = Console();
    EXPECT_LE(tela->width(), 1366);
    ASSERT_EQ(tela->abas->tabText(tela->abas->currentIndex()), "Transmitido");
    ASSERT_EQ(tela->CodigoAtual(), 1);
    EXPECT_EQ(tela->edChaveAtual->text(), Valor("select CHAVE from MDFE_MASTER where CODIGO = 1"));
    const auto itens = [&] {
        QString r;
        for (QAction* a : tela->FMenuEventos->actions())
            if (!a->isSeparator()) r += a->isEnabled() ? '1' : '0';
        return r;
    };
    QTest::keyClick(tela.get(), Qt::Key_F9);
    ASSERT_TRUE(tela->FMenuEventos && tela->FMenuEventos->isVisible());
    EXPECT_EQ(itens(), "11011");
    tela->FMenuEventos->hide();

    // A driver whose CPF lacks a digit is never confirmed; with its 11 digits it is included.
    Responder({{"Nome do condutor", "PEDRO LIMA"}, {"CPF do condutor", "5299822472"}});
    QTest::keyClick(tela.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 0);
    Responder({{"Nome do condutor", "PEDRO LIMA"}, {"CPF do condutor", "52998224725"}});
    QTest::keyClick(tela.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(mensagens.last(), "Condutor incluído com sucesso!") << dialogos.join(" | ").toStdString();
    // Two keys and a short piece pasted: the two keys go.
    Responder({{"Chaves das notas", ChaveNFe(4001) + ", 12345, " + ChaveNFe(4002)}});
    QTest::keyClick(tela.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(mensagens.last(), "DFe(s) incluído(s) com sucesso!") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Valor("select first 1 XML_EVENTO from MDFE_EVENTOS order by CODIGO desc").count("<chNFe>"), 2);
    Sql("delete from MDFE_EVENTOS");

    // A component outside the layout's table is never confirmed: nothing is sent.
    QMap<QString, QString> fora = kPagamento;
    fora["Componente do pagamento"] = "5";
    Responder(fora);
    QTest::keyClick(tela.get(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(dialogos.contains("Componente do pagamento")) << dialogos.join(" | ").toStdString();
    EXPECT_FALSE(dialogos.contains("Valor do componente"));
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 2);

    Responder(kPagamento);
    QTest::keyClick(tela.get(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(dialogos.last(), "Pronto") << mensagens.join(" | ").toStdString();
    EXPECT_EQ(mensagens.last(), "Pagto Operação registrado com sucesso!");
    QMap<QString, QString> alteracao = kPagamento;
    alteracao.remove("Valor do contrato");
    alteracao.remove("Valor do componente");
    alteracao["Novo valor do contrato"] = "1600,00";
    alteracao["Novo valor do componente"] = "1600,00";
    Responder(alteracao);
    QTest::keyClick(tela.get(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(mensagens.last(), "Alteração de Pagto registrada com sucesso!") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Eventos(), "110116:1:135,110117:2:135");
    EXPECT_TRUE(Valor("select first 1 XML_EVENTO from MDFE_EVENTOS order by CODIGO").contains("<tpComp>04</tpComp>"));

    // Closed: only the closing's cancellation is offered, and without a closing protocol nothing is sent.
    Sql("update MDFE_MASTER set SITUACAO = 'E' where CODIGO = 1");
    tela->abas->setCurrentIndex(2);
    ASSERT_EQ(tela->CodigoAtual(), 1);
    QTest::qWait(350);   // the menu's own closing click is ignored for 300 ms
    QTest::keyClick(tela.get(), Qt::Key_F9);
    ASSERT_TRUE(tela->FMenuEventos->isVisible());
    EXPECT_EQ(itens(), "00100");
    tela->FMenuEventos->hide();
    Responder({{"Justificativa do cancelamento do encerramento", "Encerrado por engano antes da entrega"}});
    QTest::keyClick(tela.get(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(dialogos.last(), "Nada encontrado") << dialogos.join(" | ").toStdString();
    Responder(kPagamento);
    QTest::keyClick(tela.get(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(mensagens.value(0), "Apenas MDFe Transmitido aceita pagto de operação.");

    // Without "F9 · Eventos" (tab Aberto) the shortcuts do nothing.
    tela->abas->setCurrentIndex(1);
    Responder(kPagamento);
    QTest::keyClick(tela.get(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Eventos(), "110116:1:135,110117:2:135");
}

TEST_F(TelaConsoleMDFe, DamdfeNaPastaDoMesAvisosDePrazoEEnviarSemXml) {
    const QString chave = Valor("select CHAVE from MDFE_MASTER where CODIGO = 1");
    const QString mes = pasta.path() + "/" + Valor("select CNPJ from EMPRESA where CODIGO = 1").remove(QRegularExpression("[^0-9]")) + "/" +
                        Valor("select extract(year from DATA_EMISSAO) * 100 + extract(month from DATA_EMISSAO) from MDFE_MASTER");
    Responder({});
    auto tela = Console();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();
    Responder({});
    QTest::keyClick(tela.get(), Qt::Key_F8);
    EXPECT_TRUE(QFileInfo::exists(mes + "/" + chave + "-mdfe.pdf")) << mensagens.join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(mes + "/" + chave + "-mdfe.xml"));
    // F11 sends that same PDF, not a new one.
    const TWhatsMDFe w = PrepararWhatsMDFe(dados.Conexao, 1);
    EXPECT_EQ(w.Pdf, mes + "/" + chave + "-mdfe.pdf");
    EXPECT_EQ(w.Mensagem, "Conforme solicitado, segue o MDF-e número 8.");

    // Issued yesterday: the cancellation first warns of the 24 hours; "Não" sends nothing.
    Sql("update MDFE_MASTER set DATA_EMISSAO = dateadd(-1 day to current_date) where CODIGO = 1");
    Responder({{"Tem Certeza de que Deseja Cancelar MDFe?", "Sim"},
               {"Este MDFe foi emitido ha mais de 24 horas.\r\nA SEFAZ rejeita cancelamento apos esse prazo (cStat 220 ou similar).\r\n\r\n"
                "Tentar mesmo assim?", "Não"}});
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos, QStringList({"Confirmação", "Atenção"})) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(sim->Requisicoes().count("eventoMDFe"), 0);
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "T");

    // Authorised 31 days ago in production and never closed: warned when the console opens; homologation ones are not counted.
    Sql("update MDFE_MASTER set DATA_EMISSAO = dateadd(-31 day to current_date) where CODIGO = 1");
    tela.reset();
    Responder({});
    tela = Console();
    QApplication::processEvents();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();
    Sql("update MDFE_MASTER set XML = replace(XML, '<tpAmb>2</tpAmb>', '<tpAmb>1</tpAmb>') where CODIGO = 1");
    EXPECT_EQ(MDFeTransmitidosSemEncerrar(dados.Conexao, 1, Relogio::Agora().date()), 1);
    Sql("update MDFE_MASTER set DATA_EMISSAO = dateadd(-30 day to current_date) where CODIGO = 1");
    EXPECT_EQ(MDFeTransmitidosSemEncerrar(dados.Conexao, 1, Relogio::Agora().date()), 0);
    Sql("update MDFE_MASTER set DATA_EMISSAO = dateadd(-31 day to current_date) where CODIGO = 1");
    tela.reset();
    Responder({});
    tela = Console();
    QApplication::processEvents();
    EXPECT_EQ(mensagens.value(0), "Atencao: existem 1 MDFe(s) Transmitido(s) ha mais de 30 dias sem encerramento.\r\n"
                                  "Encerre o quanto antes para evitar multas em fiscalizacao.");

    // A manifest without XML: F11 does nothing at all.
    Sql("update MDFE_MASTER set XML = null where CODIGO = 1");
    tela->AplicarFiltro();
    Responder({});
    QTest::keyClick(tela.get(), Qt::Key_F11);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();

    // "Tentar mesmo assim?" answered yes: the justification typed goes in the cancellation event.
    Responder({{"Tem Certeza de que Deseja Cancelar MDFe?", "Sim"},
               {"Este MDFe foi emitido ha mais de 24 horas.\r\nA SEFAZ rejeita cancelamento apos esse prazo (cStat 220 ou similar).\r\n\r\n"
                "Tentar mesmo assim?", "Sim"},
               {"Justificativa do cancelamento", "Carga desistida pelo cliente antes da saida"}});
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.last(), "Pronto") << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "C");
    EXPECT_TRUE(Valor("select first 1 XML_EVENTO from MDFE_EVENTOS order by CODIGO desc").contains("Carga desistida pelo cliente"));
}

// F11 on an authorised manifest: the WhatsApp dialog asks the number and the
// DAMDFE kept in the issuer's month folder is queued with the manifest's
// number in the message; declining the number queues nothing.
TEST_F(TelaConsoleMDFe, EnviarComXmlPeloDialogoDoWhatsApp) {
    const QString chave = Valor("select CHAVE from MDFE_MASTER where CODIGO = 1");
    const QString mes = pasta.path() + "/" + Valor("select CNPJ from EMPRESA where CODIGO = 1").remove(QRegularExpression("[^0-9]")) + "/" +
                        Valor("select extract(year from DATA_EMISSAO) * 100 + extract(month from DATA_EMISSAO) from MDFE_MASTER");
    Responder({});
    auto tela = Console();
    for (const QString& numero : {QString(), QStringLiteral("51999998888")}) {
        QStringList titulos;
        DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
            titulos << p.titulo;
            // The number asked (or declined), then the absent sender acknowledged.
            if (p.titulo == QLatin1String("Enviar MDF-e por WhatsApp") && p.forma != TPedidoDialogo::Forma::Padrao)
                return numero.isEmpty() ? TRespostaDialogo{-1, {}} : TRespostaDialogo{1, numero};
            return TRespostaDialogo{0, {}};
        });
        QTest::keyClick(tela.get(), Qt::Key_F11);
        ASSERT_FALSE(titulos.isEmpty()) << numero.toStdString();
        EXPECT_EQ(titulos.first(), "Enviar MDF-e por WhatsApp");
        EXPECT_EQ(Valor("select count(*) from MENSAGEM_ZAP"), numero.isEmpty() ? "0" : "1") << titulos.join(" | ").toStdString();
    }
    const QString pdf = mes + "/" + chave + "-mdfe.pdf";
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(Valor("select MENSAGEM from MENSAGEM_ZAP"), "Conforme solicitado, segue o MDF-e número 8.");
    EXPECT_EQ(Valor("select ORIGEM || '|' || ANEXO from MENSAGEM_ZAP"), "MDFE|" + pdf);
}

// The list by the column clicked: the number by its beginning, key and protocol by their beginning (anywhere with
// PESQUISA_POR_PARTE), the load value as "at least"; the same title again reverses the order.
TEST_F(TelaConsoleMDFe, ListaPelaColunaDoTituloClicado) {
    for (const auto& [codigo, numero, chave, valor] : {std::tuple{2, 12, "43261211222333000181580030000000121000000128", 900},
                                                       std::tuple{3, 120, "43261211222333000181580030000001201000001206", 40000}})
        // Copies of the fixture's manifest with their own number, key, protocol and value.
        Sql(QStringLiteral("insert into MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, DATA, SITUACAO, CHAVE, PROTOCOLO, VALOR_CARGA, "
                           "TIPO_MDFE, TIPO, MODAL, FK_TRANSPORTADOR, FK_MOTORISTA, PLACA, CARGA_PROPRIA, UF_INICIO, UF_FIM, ID_ORIGEM, ID_DESTINO, "
                           "ID_MUNICIPIO, QTD_CTE, QTD_CARGA, UNIDADE_CARGA, TIPO_CARGA, PRODUTO_PREDOMINANTE, IND_CANAL_VERDE, "
                           "IND_CARREGA_POSTERIOR) select %1, FK_EMPRESA, SERIE, %2, DATA, 'T', '%3', '1352600000%2', %4, TIPO_MDFE, TIPO, "
                           "MODAL, FK_TRANSPORTADOR, FK_MOTORISTA, PLACA, CARGA_PROPRIA, UF_INICIO, UF_FIM, ID_ORIGEM, ID_DESTINO, ID_MUNICIPIO, "
                           "QTD_CTE, QTD_CARGA, UNIDADE_CARGA, TIPO_CARGA, PRODUTO_PREDOMINANTE, IND_CANAL_VERDE, IND_CARREGA_POSTERIOR from "
                           "MDFE_MASTER where CODIGO = 1")
                .arg(codigo).arg(numero).arg(chave).arg(valor));
    const auto numeros = [&](const QString& coluna, const QString& texto, bool porParte, bool decrescente = false) {
        TFiltroConsoleMDFe f;
        f.empresa = 1;
        f.inicio = Relogio::Agora().date().addDays(-1);
        f.fim = Relogio::Agora().date();
        f.situacao = "T";
        f.coluna = coluna;
        f.texto = texto;
        f.pesquisaPorParte = porParte;
        f.decrescente = decrescente;
        QStringList r;
        for (auto q = ListarMDFe(dados.Conexao, f); !q->Eof(); q->Proximo()) r << q->Campo(1).ComoTexto();
        return r.join(',');
    };
    const struct {
        const char *coluna, *texto;
        bool porParte, decrescente;
        const char* esperado;
    } casos[] = {
        {"Número", "", false, false, "8,12,120"},
        {"Número", "", false, true, "120,12,8"},
        {"Número", "12", false, false, "12,120"},
        {"Número", "2", true, false, ""},   // the number always by its beginning
        {"Chave", "4326121122233300018158003000000120", false, false, "120"},
        {"Chave", "0000000121", true, false, "12"},
        {"Chave", "0000000121", false, false, ""},
        {"Chave", "%", false, false, ""},   // typed wildcards are plain text
        {"Protocolo", "13526000001", false, false, "12,120"},
        {"Valor Carga", "25.000,00", false, false, "8,120"},
        {"Valor Carga", "abc", false, false, ""},
        {"Data", "qualquer", false, false, "8,12,120"},
    };
    for (const auto& c : casos) EXPECT_EQ(numeros(c.coluna, c.texto, c.porParte, c.decrescente), c.esperado) << c.coluna << " " << c.texto;

    auto tela = Console();
    auto* cabecalho = tela->grade->horizontalHeader();
    const int secaoValor = 7;
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(cabecalho->sectionViewportPosition(secaoValor) + 5, 5));
    EXPECT_EQ(tela->lbLocalizar->text(), "Localizar <<Valor Carga>>");
    QTest::keyClicks(tela->edLocalizar, "30000");
    EXPECT_EQ(tela->CodigoAtual(), 3);
    EXPECT_EQ(tela->grade->model()->rowCount(), 1);
}

// "F10 · Relatório" lists by the issue date (the list by the creation date): authorised, closed, cancelled and duplicity only.
TEST_F(TelaConsoleMDFe, RelatorioPelaDataDeEmissao) {
    const QDate hoje = Relogio::Agora().date();
    const auto situacoes = [&] {
        QStringList r;
        for (auto q = ListarRelatorioMDFe(dados.Conexao, 1, hoje.addDays(-1), hoje); !q->Eof(); q->Proximo())
            r << q->Campo(QStringLiteral("NUMERO")).ComoTexto() + ":" + q->Campo(QStringLiteral("SITUACAO")).ComoTexto().trimmed();
        return r.join(',');
    };
    EXPECT_EQ(situacoes(), "8:TRANSMITIDO");
    for (const auto& [s, esperado] : {std::pair{"E", "8:ENCERRADO"}, {"C", "8:CANCELADO"}, {"D", "8:DUPLICIDADE"}, {"A", ""}, {"O", ""}}) {
        Sql(QStringLiteral("update MDFE_MASTER set SITUACAO = '%1' where CODIGO = 1").arg(QLatin1String(s)));
        EXPECT_EQ(situacoes(), esperado) << s;
    }
    // Created today, issued last year: listed on the screen, but not in the period's report.
    Sql("update MDFE_MASTER set SITUACAO = 'T', DATA_EMISSAO = dateadd(-1 year to current_date) where CODIGO = 1");
    Responder({});
    auto tela = Console();
    ASSERT_EQ(tela->CodigoAtual(), 1);
    Responder({});
    QTest::keyClick(tela.get(), Qt::Key_F10);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Nenhum MDFe Transmitido/Encerrado/Cancelado/Duplicado no periodo %1 a %2.")
                                         .arg(tela->edInicio->date().toString("dd/MM/yyyy"), hoje.toString("dd/MM/yyyy"))});
    EXPECT_TRUE(tela->btRelatorio->isEnabled());
}

// A payment event sent without an answer stays pending: the event menu lists it under the five and sends it again as
// it was, with its sequence. The authority that had it says so (kept as registered), one that never got it registers
// it now, a refusal drops it (the item goes), and no answer again keeps it listed.
TEST_F(TelaConsoleMDFe, EventoPendenteListadoNoMenuEReenviado) {
    auto tela = Console();
    const auto passo = [](int cStat, int semResposta) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.segundosSemResposta = semResposta;
        return p;
    };
    // The payment's row of one sequence: its answer, 0 pending, none when dropped.
    const auto linha = [&](const QString& seq) {
        return Valor("select list(TIPO_EVENTO || ':' || coalesce(CSTAT, 0), ',') from MDFE_EVENTOS where N_SEQ_EVENTO = " + seq);
    };
    const auto menu = [&] {
        QTest::qWait(350);   // the menu's own closing click is ignored for 300 ms
        QTest::keyClick(tela.get(), Qt::Key_F9);
        QStringList r;
        for (QAction* a : tela->FMenuEventos->actions())
            if (!a->isSeparator()) r << a->text();
        tela->FMenuEventos->hide();
        return r;
    };
    struct Caso {
        const char* oque;
        bool chegou;        // the first send reached the authority before the line went quiet
        int resposta;       // the scripted answer to the resend (0: the authority's own)
        const char* aviso;  // the last message shown
        const char* gravado;
        bool segueNoMenu;
    };
    const Caso casos[] = {
        {"a Sefaz já tinha", true, 0, "Evento Pagamento da Operação registrado na Sefaz.", "110116:631", false},
        {"a Sefaz nunca recebeu", false, 0, "Evento Pagamento da Operação registrado na Sefaz.", "110116:135", false},
        {"a Sefaz recusa", false, 580, "A Sefaz não registrou o evento Pagamento da Operação. Ele foi descartado: envie-o de novo pelo menu.",
         "", false},
        {"sem resposta de novo", false, -1, nullptr, "110116:0", true},
    };
    for (const Caso& c : casos) {
        // Each case its own sequence: the authority remembers what it registered.
        const QString seq = Valor("select coalesce(max(N_SEQ_EVENTO), 0) + 1 from MDFE_EVENTOS");
        const QString item = QString::fromUtf8("Reenviar pendente: Pagamento da Operação (110116), sequência ") + seq;
        sim->Roteirizar(passo(c.chegou ? 135 : 500, 3));
        Responder(kPagamento);
        QTest::keyClick(tela.get(), Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_EQ(linha(seq), "110116:0") << c.oque << " | " << mensagens.join(" | ").toStdString();
        ASSERT_TRUE(menu().contains(item)) << c.oque;
        if (c.resposta > 0) sim->Roteirizar(passo(c.resposta, 0));
        if (c.resposta < 0) sim->Roteirizar(passo(500, 3));
        Responder({});
        QAction* reenviar = tela->FMenuEventos->findChild<QAction*>("acReenviarPendente110116");
        ASSERT_NE(reenviar, nullptr) << c.oque;
        reenviar->trigger();
        QTest::qWait(50);
        if (c.aviso) EXPECT_EQ(mensagens.value(mensagens.size() - 1), QString::fromUtf8(c.aviso)) << c.oque;
        else EXPECT_EQ(dialogos.value(0), "MDF-e") << c.oque << " | " << mensagens.join(" | ").toStdString();
        EXPECT_EQ(linha(seq), c.gravado) << c.oque;
        EXPECT_EQ(menu().contains(item), c.segueNoMenu) << c.oque;
    }
}
