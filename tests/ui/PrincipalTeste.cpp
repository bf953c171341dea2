// The main window over a migrated database: company and first user made sure
// of, login through the login window, menus by rights, one tab per command,
// the missing terminal and the close.
#include "checkout/EmissaoNFCeNoFechamento.h"
#include "support/PacoteProntoDeTeste.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "access/FrmUsuarios.h"
#include "access/frmEmpresa.h"
#include "access/Permissoes.h"
#include "core/data/Permissoes.h"
#include "access/SenhaUsuario.h"
#include "access/frmAcesso.h"
#include "ui/kit/Campos.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "support/AssinaturaDeTeste.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "platform/base/Relogio.h"
#include "app/mainwindow/ArvoreMenu.h"
#include "app/mainwindow/RegistroTelas.h"
#include "app/mainwindow/TarefasPrincipal.h"
#include "app/mainwindow/frmPrincipal.h"
#include "app/Subsistemas.h"
#include "access/RegistroAcesso.h"
#include "boletos/telas/RegistroBoletos.h"
#include "catalog/telas/RegistroCatalogo.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "fiscal/files/telas/RegistroArquivosFiscais.h"
#include "fiscal/nfce/telas/RegistroNFCe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "fiscal/rules/telas/RegistroRegrasFiscais.h"
#include "fiscal/transport/telas/RegistroTransporte.h"
#include "pos/telas/RegistroPDV.h"
#include "purchases/telas/RegistroCompras.h"
#include "registers/telas/RegistroCadastros.h"
#include "sales/telas/RegistroVendas.h"
#include "schema/telas/RegistroEsquema.h"
#include "services/telas/RegistroServicos.h"
#include "settings/RegistroConfiguracoes.h"
#include "ui/shell/RegistroShell.h"
#include "ui/shell/TDI.h"
#include "ui/shell/Sidebar.h"
#include "app/mainwindow/Navegacao.h"
#include "Roteiro.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <atomic>
#include <optional>
#include <QThread>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QMenu>
#include <QCryptographicHash>
#include <QProcess>
#include "core/data/Rede.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/NumeracaoLocal.h"
#include "platform/db/ErroBanco.h"
#include "schema/localcopy/GanchosModoLocal.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/update/Atualizador.h"
#include "schema/update/AtualizadorConfig.h"
#include "app/mainwindow/IndicadoresServidor.h"
#include "ui/notifications/NotificacaoUI.h"
#include "ui/notifications/Notificacoes.h"
#include "ui/notifications/AcaoDoMenu.h"
#include "catalog/FichaEstoque.h"
#include "catalog/telas/FrmCardex.h"
#include "core/data/ServicosVizinhos.h"
#include "registers/telas/FrmConsReceber.h"
#include "ui/reports/RelatorioHtml.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <iostream>

namespace {
// The program's rows but the reports', so the reports' menu items are the
// ones still coming soon (every item of the whole program has its row).
void RegistrarSemRelatorios(TRegistroShell& registro) {
    RegistrarTelasEsquema(registro);
    RegistrarTelasAcesso(registro);
    RegistrarTelasRegrasFiscais(registro);
    RegistrarTelasCadastros(registro);
    RegistrarTelasCatalogo(registro);
    RegistrarTelasPDV(registro);
    InstalarJanelasPDV();
    RegistrarTelasFechamento(registro);
    RegistrarTelasNFCe(registro);
    RegistrarTelasNFe(registro);
    RegistrarTelasVendas(registro);
    RegistrarTelasCompras(registro);
    RegistrarTelasServicos(registro);
    RegistrarTelasBoletos(registro);
    RegistrarTelasTransporte(registro);
    RegistrarTelasArquivosFiscais(registro);
    RegistrarTelasConfiguracoes(registro);
}
}  // namespace

namespace {
// Runs `acao` on the first visible top-level window of type T (a modal one included).
template <class T>
void Quando(std::function<void(T*)> acao) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto voltas = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, voltas] {
        // A window that never comes must not hold the suite: fail and close what is modal.
        if (++*voltas > 3000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "a janela esperada nao apareceu";
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* t = qobject_cast<T*>(w);
            if (!t || !t->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            acao(t);
            return;
        }
    });
    timer->start();
}

// The cards are read beside the first show: their figures come through the
// event loop (never more than a minute here).
void EsperarCards(const TfrmPrincipal& j) {
    QElapsedTimer t;
    t.start();
    while (j.CardsEmLeitura() && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(j.CardsEmLeitura()) << "os cards nao chegaram";
}

// The notices are read beside the first show and reach the bell through the event loop.
void EsperarAvisos(const TfrmPrincipal& j) {
    QElapsedTimer t;
    t.start();
    while (j.AvisosEmLeitura() && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(j.AvisosEmLeitura()) << "os avisos nao chegaram";
}

void EntrarComo(const QString& login, const QString& senha) {
    Quando<TfrmAcesso>([login, senha](TfrmAcesso* a) {
        a->FCbUsuario->SetItemIndex(a->FCbUsuario->Itens().indexOf(login));
        a->edtsenha->setText(senha);
        a->Entrar();
    });
}

// A subsystem's card of the tests, with one value line, opened by the users' item.
TCardRegistrado CardDeTeste() {
    TCardRegistrado card;
    card.painel = "pnl_teste";
    card.titulo = "Do Teste";
    card.item = "MnUsuarios";
    card.nome = "Teste";
    card.valores = {{"lblTesteA", "ITENS"}};
    return card;
}

// The window opened by the supervisor CHEFE through the login window.
bool AbrirComoChefe(TfrmPrincipal& j) {
    j.GarantirSaida = [] {};
    EntrarComo("CHEFE", "c");
    return j.Abrir();
}
}

class Principal : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        uSenhaUsuario::DefinirIteracoes(1000);
        dados = std::make_unique<TDados>();
        dados->Conexao.Params = banco.Parametros();
        dados->Conexao.Conectar();
        dados->nometerminal = "CAIXA-TESTE";
    }
    void TearDown() override {
        dados.reset();
        uSenhaUsuario::DefinirIteracoes(600000);
        TesteComPasta::TearDown();
    }
    void Sql(const QString& sql) { TConsulta(dados->Conexao, sql).Executar(); }
    QString Valor(const QString& sql) {
        TConsulta q(dados->Conexao, sql);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    }
    void Empresa() { Sql("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO, CNPJ) VALUES (1, 'LOJA DO ZE', 'JOSE LTDA', '11222333000181')"); }
    void Usuario(int codigo, const QString& login, const QString& senha, const QString& supervisor) {
        TConsulta q(dados->Conexao, "INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR, SENHA_CASO) VALUES (:C, :L, :S, 'S', :SUP, 'S')");
        q.Param("C") = codigo;
        q.Param("L") = login;
        q.Param("S") = uSenhaUsuario::FormaArmazenada(senha);
        q.Param("SUP") = supervisor;
        q.Executar();
    }
    // The company, its supervisor CHEFE and one active product sold below zero.
    void LojaComEstoqueNegativo() {
        Empresa();
        Usuario(1, "CHEFE", "c", "S");
        Sql("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'ROUPAS', 'S') MATCHING (EMPRESA, CODIGO)");
        Sql("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
        Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, ATIVO) "
            "VALUES (1, 1, 'CAMISA POLO AZUL', 1, 'UN', '2020-01-01', -2, 'S')");
    }
    std::unique_ptr<TfrmPrincipal> Janela() {
        auto j = std::make_unique<TfrmPrincipal>(*dados);
        j->GarantirSaida = [this] { ++saidas; };
        return j;
    }
    TBancoMigrado banco;
    std::unique_ptr<TDados> dados;
    int saidas = 0;
};

TEST_F(Principal, SemEmpresaAbreOCadastroDaEmpresaEEncerraQuandoNaoVem) {
    Roteiro roteiro;
    roteiro.Responde(1);  // "Deseja Sair da Tela?": Sim
    auto j = Janela();
    Quando<TfrmEmpresa>([](TfrmEmpresa* f) {
        EXPECT_EQ(f->windowTitle(), "Dados da Empresa");
        f->close();
    });
    EXPECT_FALSE(j->Abrir());
    EXPECT_TRUE(dados->vFechaPrograma);
    ASSERT_EQ(roteiro.pedidos.size(), 2);
    EXPECT_EQ(roteiro.pedidos[0].mensagem, "Deseja Sair da Tela?");
    EXPECT_EQ(roteiro.pedidos[1].titulo, "Nada encontrado");
    EXPECT_EQ(roteiro.pedidos[1].mensagem, "Não existe empresa cadastrada, sistema será finalizado!");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM EMPRESA"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS"), "0") << "nada de login sem empresa";
}

TEST_F(Principal, PrimeiraEmpresaPeloCadastroComSeusPadroesEDepoisOPrimeiroUsuario) {
    Roteiro roteiro;
    roteiro.Responde(1);  // leaving the first user's window: Sim
    auto j = Janela();
    Quando<TfrmEmpresa>([](TfrmEmpresa* f) {
        const QList<QPair<const char*, const char*>> campos = {
            {"CNPJ", "11.222.333/0001-81"}, {"RAZAO", "boa vista comercio ltda"}, {"FANTASIA", "Boa Vista"},
            {"CNAE", "4711302"}, {"ENDERECO", "Rua A"}, {"NUMERO", "10"}, {"BAIRRO", "Centro"},
            {"CIDADE", "Belém"}, {"UF", "PA"}, {"FONE", "9133334444"}};
        for (const auto& [c, v] : campos) f->Campo(c)->setText(QString::fromUtf8(v));
        EXPECT_TRUE(f->Gravar());
        Quando<TFrmUsuarios>([](TFrmUsuarios* u) { u->close(); });
    });
    EXPECT_FALSE(j->Abrir()) << "sem usuario o programa termina depois do primeiro";
    // The same defaults and basic registers as a company made from the list.
    EXPECT_EQ(Valor("SELECT RAZAO || '|' || CFOP || '|' || CSOSN FROM EMPRESA"), "BOA VISTA COMERCIO LTDA|5102|102");
    EXPECT_EQ(Valor("SELECT DESCRICAO FROM MARCA WHERE CODIGO = 1"), "DIVERSOS");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VENDAS_TERMINAIS WHERE NOME = 'CAIXA-TESTE'"), "1");
    for (const TPedidoDialogo& p : roteiro.pedidos) EXPECT_NE(p.titulo, "Nada encontrado");
    // Each automatic posting of the new company lands on the seeded account of its name.
    const QList<QPair<const char*, const char*>> contas = {
        {"ID_PLANO_ABERTURA", "ABERTURA DE CAIXA"},       {"ID_PLANO_VENDA", "VENDAS DE MERCADORIAS"},
        {"ID_PLANO_CONTA_RETIRADA", "RETIRADA DE CAIXA"}, {"ID_PLANO_CONTA_DEVOLUCAO", "DEVOLUCAO DE VENDAS"},
        {"ID_PLANO_TAXA_CARTAO", "TAXA DE CARTAO"},       {"ID_PLA_CONTA_FICHA_CLI", "RECEBIMENTO DE CLIENTES"},
        {"ID_PLANO_COMPRA", "COMPRA DE MERCADORIAS"},     {"ID_PLANO_BOLETO", "BOLETOS RECEBIDOS"},
        {"ID_PLANO_TRANSFERENCIA_C", "TRANSFERENCIA ENTRE CONTAS (ENTRADA)"},
        {"ID_PLANO_TRANSFERENCIA_D", "TRANSFERENCIA ENTRE CONTAS (SAIDA)"}};
    for (const auto& [coluna, conta] : contas)
        EXPECT_EQ(Valor(QStringLiteral("SELECT P.DESCRICAO FROM EMPRESA E JOIN PLANO P ON P.CODIGO = E.%1").arg(coluna)), conta)
            << coluna;
    EXPECT_EQ(Valor("SELECT C.DESCRICAO FROM EMPRESA E JOIN CONTAS C ON C.CODIGO = E.ID_CAIXA_GERAL"), "CAIXA GERAL");
    // The default customer of new sales parameters (code 1) exists: the final consumer.
    EXPECT_EQ(Valor("SELECT RAZAO FROM PESSOA WHERE CODIGO = 1"), "CONSUMIDOR FINAL");
}

TEST_F(Principal, PrimeiroUsuarioDoProgramaEntraEVeOMenu) {
    Empresa();
    Roteiro roteiro;
    {
        auto j = Janela();
        Quando<TFrmUsuarios>([](TFrmUsuarios* u) {
            u->edtLogin->setText("DONO");
            u->edtSenha->setText("Pri#2026");
            u->edtRepetir->setText("Pri#2026");
            u->Gravar();
        });
        EXPECT_FALSE(j->Abrir()) << "o programa termina depois de criar o primeiro usuario";
    }
    EXPECT_EQ(Valor("SELECT SUPERVISOR || ATIVO FROM USUARIOS WHERE LOGIN = 'DONO'"), "SS");
    ASSERT_FALSE(roteiro.pedidos.isEmpty());
    EXPECT_EQ(roteiro.pedidos.last().titulo, "Usuário criado");

    dados->vFechaPrograma = false;
    auto j = Janela();
    const QString pasta = QStringLiteral(ARERAV_BIN_DIR) + "/../artefatos";
    QDir().mkpath(pasta);
    Quando<TfrmAcesso>([pasta](TfrmAcesso* a) {
        a->FCbUsuario->SetItemIndex(a->FCbUsuario->Itens().indexOf("DONO"));
        a->edtsenha->setText("Pri#2026");
        a->grab().save(pasta + "/login.png");
        a->Entrar();
    });
    ASSERT_TRUE(j->Abrir());
    EXPECT_EQ(j->windowTitle(), "Sistema DEZ Arerav | LOJA DO ZE");
    EXPECT_EQ(j->TextoDoStatus("empresa"), "LOJA DO ZE");
    EXPECT_EQ(j->TextoDoStatus("usuario"), "DONO");
    EXPECT_EQ(dados->vUsuario, "DONO");
    const QList<TItemTela> itens = ItensPorNivel(ArvoreMenuPrincipal());
    for (const TItemTela& i : itens)
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM TELAS WHERE TELA = '" + i.nome + "'"), "1") << i.nome.toStdString();
    EXPECT_TRUE(j->AcharItemMenu("MnAcesso")->isVisible());
    EXPECT_TRUE(j->AcharItemMenu("MnUsuarios")->isEnabled());
    // The payables list has its row in the registry now: the item opens it.
    EXPECT_TRUE(j->AcharItemMenu("MnContasPagar")->isEnabled());
    EXPECT_NE(j->AcharItemMenu("MnContasPagar")->toolTip(), "Disponível em breve");
    EXPECT_FALSE(j->AcharItemMenu("MnPDV")->isVisible()) << "a empresa nao usa PDV";
    EXPECT_TRUE(LerTexto(ArquivoDeLog("Acesso")).contains("| carregamento | abertura completa | "));
    EXPECT_FALSE(QFile::exists(NaPasta("Acesso.ini")) && LerTexto(NaPasta("Acesso.ini")).isEmpty());

    // The picture of the main window, kept among the build's artefacts.
    QApplication::processEvents();
    j->resize(1440, 730);
    j->menuBar()->setVisible(true);
    EXPECT_TRUE(j->grab().save(pasta + "/principal.png"));
}

TEST_F(Principal, ItemSemVisualizarNaoApareceParaOUsuario) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Usuario(2, "CAIXA", "x", "N");
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    Sql("UPDATE PEMISSOES SET VISUALIZAR = 'N' WHERE FKUSUARIO = 2 AND FKTELA IN "
        "(SELECT CODIGO FROM TELAS WHERE TELA IN ('MnFinanceiro', 'MnUsuarios'))");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CAIXA", "x");
    ASSERT_TRUE(j->Abrir());
    EXPECT_FALSE(j->AcharItemMenu("MnFinanceiro")->isVisible());
    EXPECT_FALSE(j->AcharItemMenu("MnUsuarios")->isEnabled());
    EXPECT_TRUE(j->AcharItemMenu("MnAcesso")->isVisible());
    EXPECT_TRUE(j->AcharItemMenu("MnAlterarSenha")->isEnabled());
    bool financeiroNaBarra = false;
    for (QAction* a : j->menuBar()->actions()) financeiroNaBarra |= a->objectName() == "MnFinanceiro" && a->isVisible();
    EXPECT_FALSE(financeiroNaBarra);
}

// The hidden items that only carry the configuration centre's permission keys
// follow the user's rights like any other item: the first supervisor may change
// the fiscal settings and this computer's. An item whose screen comes later
// answers its notification with "Disponível em breve", not with a missing right.
TEST_F(Principal, ChavesDaCentralSeguemOsDireitosENaoFicamEmBreve) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Usuario(2, "CAIXA", "x", "N");
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    Sql("UPDATE PEMISSOES SET VISUALIZAR = 'S' WHERE FKUSUARIO = 2");
    Sql("UPDATE PEMISSOES SET VISUALIZAR = 'N' WHERE FKUSUARIO = 2 AND FKTELA IN "
        "(SELECT CODIGO FROM TELAS WHERE TELA = 'MnTerminais')");
    const QStringList chaves = {"MnConfigFiscais", "MnTerminais", "MnSoftHouse"};
    Roteiro roteiro;
    TRegistroShell registro;
    RegistrarSemRelatorios(registro);
    auto j = std::make_unique<TfrmPrincipal>(*dados, registro);
    j->GarantirSaida = [this] { ++saidas; };
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    for (const QString& chave : chaves) {
        EXPECT_TRUE(j->AcharItemMenu(chave)->isEnabled()) << chave.toStdString();
        bool mostrado = false;
        for (QMenu* m : j->findChildren<QMenu*>()) mostrado |= m->actions().contains(j->AcharItemMenu(chave));
        EXPECT_FALSE(mostrado) << chave.toStdString() << " aparece no menu";
        EXPECT_FALSE(j->ItensEmBreve().contains(chave)) << chave.toStdString();
    }
    // The IBPT import exists: its notification's item is a screen now.
    EXPECT_FALSE(j->ItensEmBreve().contains("MnIBPT"));
    const QString emBreve = j->ItensEmBreve().value(0);
    ASSERT_FALSE(emBreve.isEmpty());
    AgirNaNotificacao(TNotificacao("AVISO", TNivelNotificacao::nvAviso, "Aviso de teste", {}, "Abrir", emBreve, false), j.get());
    ASSERT_FALSE(roteiro.pedidos.isEmpty());
    EXPECT_EQ(roteiro.pedidos.last().mensagem, "Disponível em breve");

    EntrarComo("CAIXA", "x");
    j->Executar("MnTroca");
    ASSERT_EQ(dados->vUsuario, "CAIXA");
    EXPECT_FALSE(j->AcharItemMenu("MnTerminais")->isEnabled()) << "sem o direito, a chave fica desligada";
    EXPECT_TRUE(j->AcharItemMenu("MnConfigFiscais")->isEnabled());
}

TEST_F(Principal, MesmoComandoDuasVezesAbreUmaAba) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    int criadas = 0;
    j->RegistrarComandoDeAba("MnContatos", "MnPessoas", [&] {
        ++criadas;
        auto* w = new QWidget;
        w->setWindowTitle("Contatos");
        return w;
    });
    j->Executar("MnContatos");
    j->Executar("MnContatos");
    ASSERT_NE(j->TDI(), nullptr);
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(j->TDI()->Quantidade(), 2);
    EXPECT_EQ(j->TDI()->PageControl()->tabText(0), "Inicio");
    EXPECT_EQ(dados->aMenu, "MnPessoas");
    // Closing the screen frees it; the next command makes a new one.
    j->TDI()->Fechar(false);
    EXPECT_EQ(j->TDI()->Quantidade(), 0);
    j->Executar("MnContatos");
    EXPECT_EQ(criadas, 2);
}

// Every menu item of the whole program opens something: none is coming soon.
TEST_F(Principal, ProgramaInteiroSemItemEmBreve) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    EXPECT_EQ(j->ItensEmBreve(), QStringList());
}

namespace {
// The shop's screen: every window, tab and dialog of the program must fit in it.
const QRect kTelaDaLoja(0, 0, 1366, 768);

bool BotaoDaTela(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const TBotaoBS*>(w); }

// A button scrolled out of sight inside a list or a scrolling body is not a fault.
bool DentroDeRolagem(const QWidget* b, const QWidget* janela) {
    for (const QWidget* p = b->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

QString Retangulo(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What keeps a window or one of its buttons off the shop's screen, one line each.
QStringList FaltasDaJanela(QWidget* janela) {
    QStringList faltas;
    const QString nome = janela->objectName().isEmpty() ? QString::fromLatin1(janela->metaObject()->className()) : janela->objectName();
    if (!kTelaDaLoja.contains(janela->frameGeometry()))
        faltas << QStringLiteral("%1: janela %2 fora de 1366x768").arg(nome, Retangulo(janela->frameGeometry()));
    for (QWidget* b : janela->findChildren<QWidget*>()) {
        if (!BotaoDaTela(b) || !b->isVisible() || !b->isEnabled() || DentroDeRolagem(b, janela)) continue;
        const QRect r(b->mapTo(janela, QPoint(0, 0)), b->size());
        const QString onde = QStringLiteral("%1/%2 (%3) em %4").arg(nome, b->objectName(), QString::fromLatin1(b->metaObject()->className()), Retangulo(r));
        if (r.isEmpty())
            faltas << onde + QStringLiteral(": botão sem tamanho");
        else if (!janela->rect().contains(r))
            faltas << onde + QStringLiteral(": botão fora da janela");
        else if (b->visibleRegion().isEmpty())
            faltas << onde + QStringLiteral(": botão encoberto (uma caixa acima dele não tem tamanho)");
    }
    return faltas;
}

// While a menu command runs, looks at each window it brings up over the main
// window once the window has had a turn of the event loop to lay itself out,
// notes its faults and closes it (a dialog with reject, as Esc would).
class TVigiaDeJanelas {
public:
    TVigiaDeJanelas(QWidget* principal, QStringList& faltas) : m_principal(principal), m_faltas(faltas) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Olhar(); });
    }
    void Comecar(const QString& item) {
        m_item = item;
        m_vistas.clear();
        m_timer.start();
    }
    void Parar() { m_timer.stop(); }
    int Vistas() const { return int(m_vistas.size()); }

private:
    void Olhar() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == m_principal || !w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
            int& voltas = m_vistas[w];
            if (++voltas < 2) continue;
            // A modal window under another modal one closes after it.
            const QWidget* ativa = QApplication::activeModalWidget();
            if (w->isModal() && ativa && ativa != w) continue;
            for (const QString& f : FaltasDaJanela(w)) m_faltas << m_item + QStringLiteral(" > ") + f;
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            else w->close();
            if (w->isVisible()) w->hide();
            return;
        }
    }
    QWidget* m_principal;
    QStringList& m_faltas;
    QString m_item;
    QTimer m_timer;
    QHash<QWidget*, int> m_vistas;
};

void Esperar(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
}  // namespace

// Every item of the whole program, opened by a user with every right with the
// main window at the shop's 1366x768: each tab, window and dialog fits the
// screen and shows its buttons (a button bar with no height hides every
// button it carries while its keys still work).
TEST_F(Principal, CadaTelaDoProgramaCabeEMostraOsBotoes) {
    // The screens that take the whole screen must meet the shop's one, not the
    // test platform's default: the test runs again in a child whose screen is 1366x768.
    if (!qEnvironmentVariableIsSet("ARERAV_TELA_DA_LOJA")) {
        const QString config = NaPasta("tela-da-loja.json");
        GravarTexto(config, QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"loja\", \"x\": 0, \"y\": 0, "
                                           "\"width\": 1366, \"height\": 768, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}"));
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("ARERAV_TELA_DA_LOJA"), QStringLiteral("1"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::ForwardedChannels);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Principal.CadaTelaDoProgramaCabeEMostraOsBotoes")});
        if (!filho.waitForFinished(800000)) {
            filho.kill();
            filho.waitForFinished();
            FAIL() << "o filho não terminou";
        }
        EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(filho.exitCode(), 0) << "falhas na saída do filho, acima";
        return;
    }
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kTelaDaLoja);
    LojaComEstoqueNegativo();
    // What an opening cannot do here, each with its reason.
    const QMap<QString, QString> pulados = {
        {QStringLiteral("MnTroca"), QStringLiteral("refaz o login (testado em TrocarDeUsuario*)")},
        {QStringLiteral("MnWhatsApp"), QStringLiteral("inicia o programa de mensagens, um serviço de fora")},
    };
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    EsperarCards(*j);
    EsperarAvisos(*j);
    // The window as the program leaves it: maximised on the shop's screen.
    Esperar(50);
    QStringList faltas = FaltasDaJanela(j.get());
    TVigiaDeJanelas vigia(j.get(), faltas);
    int abertos = 0;
    QStringList semJanela;
    for (const TItemTela& i : ItensPorNivel(ArvoreMenuPrincipal())) {
        QAction* a = j->AcharItemMenu(i.nome);
        if (!a || a->menu() || i.separador || pulados.contains(i.nome) || j->ItensEmBreve().contains(i.nome)) continue;
        if (a->property("soPermissao").toBool()) continue;
        const int abas = j->TDI() ? j->TDI()->Quantidade() : 0;
        vigia.Comecar(i.nome);
        j->Executar(i.nome);
        // A window may come a moment after the command returns (a report's preview).
        QElapsedTimer espera;
        espera.start();
        do Esperar(60);
        while (vigia.Vistas() == 0 && !(j->TDI() && j->TDI()->Quantidade() > abas) && espera.elapsed() < 2000);
        vigia.Parar();
        const bool abriuAba = j->TDI() && j->TDI()->Quantidade() > abas;
        if (abriuAba) {
            for (const QString& f : FaltasDaJanela(j.get())) faltas << i.nome + QStringLiteral(" > ") + f;
            vigia.Comecar(i.nome);
            j->TDI()->Fechar(false);
            Esperar(60);
            vigia.Parar();
        }
        // A window registered to come over the main window must come up as a window.
        const TTelaRegistrada* tela = RegistroDoPrograma().Achar(i.nome);
        if (tela && tela->forma == TFormaTela::Modal && vigia.Vistas() == 0)
            faltas << i.nome + QStringLiteral(" > nenhuma janela veio sobre a principal");
        if (abriuAba || vigia.Vistas() > 0) ++abertos;
        else semJanela << i.nome + (roteiro.pedidos.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(roteiro.pedidos.last().mensagem));
        roteiro.pedidos.clear();
    }
    faltas.removeDuplicates();
    std::cout << "itens abertos: " << abertos << "; pulados:";
    for (auto it = pulados.cbegin(); it != pulados.cend(); ++it) std::cout << ' ' << it.key().toStdString() << " (" << it.value().toStdString() << ')';
    std::cout << std::endl << "sem janela: " << semJanela.join(QStringLiteral("; ")).toStdString() << std::endl;
    for (const QString& f : faltas) std::cout << "  " << f.toStdString() << std::endl;
    EXPECT_EQ(faltas.size(), 0) << "telas que não cabem ou escondem botões (lista acima)";
    EXPECT_GT(abertos, 100);
    j->hide();
}

TEST_F(Principal, ItemComLinhaNoRegistroAbreComOContextoESemLinhaFicaEmBreve) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TRegistroShell registro;
    RegistrarSemRelatorios(registro);
    // A menu item no subsystem has registered yet gets the test's row.
    QString livre;
    std::function<void(const QList<TItemMenu>&)> procurar = [&](const QList<TItemMenu>& itens) {
        for (const TItemMenu& i : itens) {
            if (!livre.isEmpty()) return;
            if (i.filhos.isEmpty() && !i.oculto && !i.nome.isEmpty() && !registro.Tem(i.nome)) livre = i.nome;
            procurar(i.filhos);
        }
    };
    procurar(ArvoreMenuPrincipal());
    ASSERT_FALSE(livre.isEmpty());
    QString chave;
    QWidget* dono = nullptr;
    registro.Modal(livre, livre, [&](const TContextoTela& c) {
        chave = c.chave;
        dono = c.dono;
        auto* d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    Roteiro roteiro;
    TfrmPrincipal j(*dados, registro);
    j.GarantirSaida = [] {};
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j.Abrir());
    EXPECT_TRUE(j.AcharItemMenu(livre)->isEnabled());
    EXPECT_FALSE(j.ItensEmBreve().contains(livre));
    // Every item without a row is disabled as coming soon; no registered one is.
    ASSERT_FALSE(j.ItensEmBreve().isEmpty());
    for (const QString& item : j.ItensEmBreve()) {
        EXPECT_FALSE(registro.Tem(item)) << item.toStdString();
        EXPECT_FALSE(j.AcharItemMenu(item)->isEnabled()) << item.toStdString();
        EXPECT_EQ(j.AcharItemMenu(item)->toolTip(), "Disponível em breve");
    }
    j.Executar(livre);
    EXPECT_EQ(chave, livre);
    EXPECT_EQ(dono, &j);
    j.hide();
}

TEST_F(Principal, ComputadorSemCadastroAvisaEEncerra) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    // This database refuses new terminal rows.
    dados->Conexao.ExecutarDireto("CREATE EXCEPTION E_SEM_TERMINAL 'terminal bloqueado'");
    dados->Conexao.ExecutarDireto("CREATE TRIGGER T_SEM_TERMINAL FOR VENDAS_TERMINAIS BEFORE INSERT AS BEGIN EXCEPTION E_SEM_TERMINAL; END");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    EXPECT_FALSE(j->Abrir());
    EXPECT_TRUE(dados->vFechaPrograma);
    ASSERT_FALSE(roteiro.pedidos.isEmpty());
    EXPECT_EQ(roteiro.pedidos.last().mensagem, "Terminal não cadastrado!\r\nAcesse o quintavera para realizar o cadastro do terminal");
}

TEST_F(Principal, FecharPerguntaEGarantiaDeSaida) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    roteiro.Responde(0);   // "Continuar aqui"
    EXPECT_FALSE(j->close());
    EXPECT_EQ(saidas, 0);
    EXPECT_FALSE(dados->vFechaPrograma);
    roteiro.Responde(1);   // "Sair do sistema"
    EXPECT_TRUE(j->close());
    EXPECT_EQ(saidas, 1);
    EXPECT_TRUE(dados->vFechaPrograma);
    EXPECT_EQ(Valor("SELECT EMPRESA_ATIVA FROM VENDAS_TERMINAIS WHERE NOME = 'CAIXA-TESTE'"), "1");
    EXPECT_EQ(roteiro.pedidos.last().titulo, "Sair do sistema");
}

TEST_F(Principal, TrocarDeUsuarioRefazOLoginEOsDireitos) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Usuario(2, "CAIXA", "x", "N");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    EXPECT_TRUE(j->AcharItemMenu("MnUsuarios")->isEnabled());
    EntrarComo("CAIXA", "x");
    j->Executar("MnTroca");
    EXPECT_EQ(dados->vUsuario, "CAIXA");
    EXPECT_FALSE(dados->eSupervisor);
    EXPECT_EQ(j->TextoDoStatus("usuario"), "CAIXA");
    // Managing users is a supervisor's screen: new rows do not give it to others.
    EXPECT_FALSE(j->AcharItemMenu("MnUsuarios")->isEnabled());
    EXPECT_EQ(saidas, 0);
}

TEST_F(Principal, TrocarDeUsuarioComEscEContinuarAquiNaoFechaNada) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    // Esc on the login of the change of user, then "Continuar aqui".
    Quando<TfrmAcesso>([](TfrmAcesso* a) { a->reject(); });
    roteiro.Responde(0);
    j->Executar("MnTroca");
    EXPECT_EQ(roteiro.pedidos.last().titulo, "Sair do sistema");
    EXPECT_EQ(saidas, 0) << "nada arma o fim do programa";
    EXPECT_FALSE(dados->vFechaPrograma);
    EXPECT_EQ(dados->vUsuario, "CHEFE");
    // Esc again and "Sair do sistema": now the program ends.
    Quando<TfrmAcesso>([](TfrmAcesso* a) { a->reject(); });
    roteiro.Responde(1);
    j->Executar("MnTroca");
    EXPECT_EQ(saidas, 1);
    EXPECT_TRUE(dados->vFechaPrograma);
}

TEST_F(Principal, RestauranteIniciaOServidorDepoisDaVerificacaoEDeCadaTrocaDeUsuario) {
    Empresa();
    Sql("UPDATE EMPRESA SET AUTOPECAS = 'Restaurante/Lanchonete' WHERE CODIGO = 1");
    Usuario(1, "CHEFE", "c", "S");
    {
        QFile f(NaPasta(TTarefasPrincipal::NomeCompanheiro));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList iniciados;
    GanchosPrincipal().IniciarPrograma = [&iniciados](const QString& p, const QStringList&) {
        iniciados << p;
        return true;
    };
    Relogio::Congelar(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    Roteiro roteiro;
    {
        auto j = Janela();
        EntrarComo("CHEFE", "c");
        ASSERT_TRUE(j->Abrir());
        EXPECT_TRUE(j->TextoDoStatus("internet").startsWith("Internet O"));
        EXPECT_TRUE(j->Tarefas()->VerificacaoArmada());
        Relogio::Avancar(10'000);
        j->Tarefas()->Pulsar();
        EXPECT_FALSE(j->Tarefas()->VerificacaoArmada());
        Relogio::Avancar(7'499);
        j->Tarefas()->Pulsar();
        EXPECT_TRUE(iniciados.isEmpty());
        Relogio::Avancar(1);
        j->Tarefas()->Pulsar();
        EXPECT_EQ(iniciados, QStringList{NaPasta(TTarefasPrincipal::NomeCompanheiro)});
        // The change of user arms the start again.
        EntrarComo("CHEFE", "c");
        j->Executar("MnTroca");
        EXPECT_TRUE(j->Tarefas()->CompanheiroArmado());
        Relogio::Avancar(7'500);
        j->Tarefas()->Pulsar();
        EXPECT_EQ(iniciados.size(), 2);
    }
    GanchosPrincipal().IniciarPrograma = {};
    Relogio::Soltar();
}

TEST_F(Principal, CardsDaTelaInicialSoComOItemLiberadoEComAsContasDoBanco) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    const QDate hoje = QDate::currentDate();
    TConsulta q(dados->Conexao, "INSERT INTO CPAGAR (CODIGO, FKEMPRESA, SITUACAO, DTVENCIMENTO, VALOR) VALUES (1, 1, 'A', :D, 123.40)");
    q.Param("D") = hoje;
    q.Executar();
    Roteiro roteiro;
    auto j = Janela();
    j->RegistrarComandoDeAba("MnContasPagar", "MnContasPagar", [] { return new QWidget; });
    j->RegistrarComandoDeAba("MnNFCe", "MnNFCe", [] { return new QWidget; });
    Sql("INSERT INTO NFCE_MASTER (CODIGO, MODELO, FKEMPRESA, DATA_EMISSAO, TOTAL, SITUACAO, SERIE, NUMERO) "
        "VALUES (1, '65', 1, CURRENT_DATE, 10, 'G', 1, 1)");
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    EsperarCards(*j);
    auto* pagar = j->findChild<QWidget*>("pnl_contas_pagar");
    auto* orcamentos = j->findChild<QWidget*>("pnl_orcamento");
    ASSERT_TRUE(pagar && orcamentos);
    EXPECT_FALSE(pagar->isHidden());
    EXPECT_TRUE(pagar->isEnabled());
    // The quotes screen is registered: its card shows, live, and opens it.
    EXPECT_FALSE(orcamentos->isHidden());
    EXPECT_TRUE(orcamentos->isEnabled());
    EXPECT_NE(orcamentos->toolTip(), "Disponível em breve");
    EXPECT_EQ(j->findChild<QLabel*>("Label30")->text(), "123,40");
    EXPECT_EQ(j->findChild<QLabel*>("lbl_usuario")->text(), "CHEFE");
    EXPECT_EQ(j->findChild<QWidget*>("pnl_os")->geometry().topLeft(), QPoint(24, 24)) << "o primeiro card abre a grade";
    auto* pend = j->findChild<QLabel*>("lblNfcePend");
    EXPECT_EQ(pend->text(), "0001");
    EXPECT_EQ(pend->toolTip(), "1 gravada(s) sem transmitir");
    EXPECT_TRUE(pend->styleSheet().contains("#DC3545"));
    EXPECT_EQ(j->findChild<QLabel*>("lblNfceCont")->toolTip(), "Nada pendente no mês");
    // The header shortcut of the same screen follows the same item.
    EXPECT_TRUE(j->findChild<QWidget*>("SpeedButton2")->isEnabled());
    EXPECT_TRUE(j->findChild<QWidget*>("SpeedButton12")->isEnabled());
    EXPECT_NE(j->findChild<QWidget*>("SpeedButton12")->toolTip(), "Disponível em breve");
}

namespace {
QByteArray LerBytes(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The start-up's hooks of the window (as the program installs them), undone at the end.
struct TGanchosDoPrograma {
    explicit TGanchosDoPrograma(TDados& dados) {
        InstalarGanchosDaJanela(dados);
        InstalarAtualizadorConfig();
    }
    ~TGanchosDoPrograma() {
        RemoverAtualizadorConfig();
        GanchosPrincipal().InstalarSino = {};
        GanchosPrincipal().VarrerFilaNFCe = {};
        DefinirEmissaoNFCeNoFechamento({});
        GanchosCopia() = TGanchosCopia{};
        TCentralNotificacoes::DefinirFontes({});
        TCentralNotificacoes::Liberar();
        Atualizador().DefinirAoMudar({});
        ImpressaoDaFicha() = {};
        ServicosVizinhos().ImprimirPedidoDoTitulo = {};
    }
};

// The bell lives on the window: it goes before the window does.
struct TSinoDaJanela {
    ~TSinoDaJanela() { TNotificacaoUI::Encerrar(); }
};

const TNotificacao* Notificacao(const QString& id) {
    for (const auto& n : TCentralNotificacoes::Instancia().Lista())
        if (n->Id == id) return n.get();
    return nullptr;
}
}

// The window opens with what earlier updates left cleaned, this computer's
// version recorded, the notices evaluated (a ready package, the certificate
// about to expire) and the certificate's date on the fiscal cards; closing it
// installs the ready package.
TEST_F(Principal, AberturaEFechamentoCuidamDaVersaoNova) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    const QString vence = Relogio::Agora().date().addDays(2).toString("dd/MM/yyyy");
    Sql("INSERT INTO VENDAS_PARAMETROS (EMPRESA, VERSAO_BROWSER) VALUES (1, '" + vence + "')");
    Sql("INSERT INTO VENDAS_TERMINAIS (NOME) VALUES ('" + Getcomputer() + "')");
    GravarTexto(NaPasta("biblioteca.so.old"), "resto da versao anterior");
    GravarTexto(NaPasta("quintavera.bin"), "programa velho");
    GravarPacotePronto(Pasta(), "9.9.0.0", {{"quintavera.bin", "programa novo"}});
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    auto j = Janela();
    TSinoDaJanela sino;
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    QApplication::processEvents();
    EsperarAvisos(*j);
    EXPECT_FALSE(QFile::exists(NaPasta("biblioteca.so.old")));
    EXPECT_FALSE(Valor("SELECT VERSAO_EXE FROM VENDAS_TERMINAIS WHERE NOME = '" + Getcomputer() + "'").isEmpty());
    const TNotificacao* versao = Notificacao("ATUALIZACAO");
    ASSERT_NE(versao, nullptr) << "a central nao foi avaliada na abertura";
    EXPECT_EQ(versao->Titulo, "Versão 9.9.0 pronta para instalar");
    const TNotificacao* certificado = Notificacao("CERT_VENCIDO");
    ASSERT_NE(certificado, nullptr);
    EXPECT_EQ(certificado->Titulo, "Certificado vence em 2 dia(s)");
    QLabel* cartao = j->findChild<QLabel*>("Label45");
    ASSERT_NE(cartao, nullptr);
    EXPECT_EQ(cartao->text(), vence);
    EXPECT_FALSE(cartao->isHidden());

    roteiro.Responde(1);  // "Sair do sistema"
    EXPECT_TRUE(j->close());
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa novo");
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin.old")), "programa velho");
    EXPECT_FALSE(Atualizador().TemPacotePronto());
}

// A download that ends while the window is open announces the ready version.
TEST_F(Principal, PacoteProntoDuranteOUsoEAnunciado) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Sql("UPDATE EMPRESA SET NOTIFICA_PRINCIPAL = FALSE");
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    auto j = Janela();
    TSinoDaJanela sino;
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    EXPECT_EQ(Notificacao("ATUALIZACAO"), nullptr);
    // A package dropped into the local entry, as a reseller delivers it without the network.
    QDir().mkpath(NaPasta("atualizacao/entrada"));
    ASSERT_EQ(QProcess::execute("python3", {"-c", "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z: "
                                                  "z.writestr('leiame.txt', 'novo')",
                                            NaPasta("atualizacao/entrada/pacote.zip")}),
              0);
    const QByteArray zip = LerBytes(NaPasta("atualizacao/entrada/pacote.zip"));
    GravarTexto(NaPasta("atualizacao/entrada/versao.json"),
                QStringLiteral("{\"versao\":\"9.9.1\",\"arquivo\":\"pacote.zip\",\"tamanho\":%1,\"sha256\":\"%2\"}")
                    .arg(zip.size())
                    .arg(QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex())));
    AssinarArquivo(NaPasta("atualizacao/entrada/versao.json"));
    Atualizador().Verificar();
    Atualizador().Aguardar();
    QApplication::processEvents();
    const TNotificacao* versao = Notificacao("ATUALIZACAO");
    ASSERT_NE(versao, nullptr);
    EXPECT_EQ(versao->Titulo, "Versão 9.9.1 pronta para instalar");
    EXPECT_EQ(versao->AcaoMenu, "MnAtualiza");
    Sql("UPDATE EMPRESA SET NOTIFICA_PRINCIPAL = TRUE");
}

// After an update the user sees, once, the notes of the versions he has not seen.
TEST_F(Principal, NovidadesDaVersaoUmaVezDepoisDaAtualizacao) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Sql("UPDATE USUARIOS SET NOVIDADES_VISTA = '4.1.0' WHERE CODIGO = 1");
    const QString versaoAntes = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("4.3.0.7");
    GravarTexto(NaPasta("historico-versoes.json"),
                "{\"formato\":1,\"versoes\":[{\"versao\":\"4.4.0\",\"notas\":\"futura\"},"
                "{\"versao\":\"4.3.0\",\"data\":\"2026-05-02\",\"notas\":\"Caixa novo\"},"
                "{\"versao\":\"4.2.1\",\"notas\":\"Correcao do boleto\"},{\"versao\":\"4.1.0\",\"notas\":\"vista\"}]}");
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    {
        auto j = Janela();
        TSinoDaJanela sino;
        EntrarComo("CHEFE", "c");
        ASSERT_TRUE(j->Abrir());
        QApplication::processEvents();
    }
    QList<TPedidoDialogo> novidades;
    for (const TPedidoDialogo& p : roteiro.pedidos)
        if (p.titulo == "Novidades desta atualização") novidades << p;
    ASSERT_EQ(novidades.size(), 1);
    EXPECT_TRUE(novidades[0].mensagem.contains("Versão 4.3.0 · 02/05/2026\r\nCaixa novo"));
    EXPECT_TRUE(novidades[0].mensagem.contains("Correcao do boleto"));
    EXPECT_FALSE(novidades[0].mensagem.contains("futura"));
    EXPECT_FALSE(novidades[0].mensagem.contains("vista"));
    EXPECT_EQ(Valor("SELECT NOVIDADES_VISTA FROM USUARIOS WHERE CODIGO = 1"), "4.3.0");
    roteiro.pedidos.clear();
    {
        auto j = Janela();
        TSinoDaJanela sino;
        EntrarComo("CHEFE", "c");
        ASSERT_TRUE(j->Abrir());
        QApplication::processEvents();
    }
    for (const TPedidoDialogo& p : roteiro.pedidos) EXPECT_NE(p.titulo, "Novidades desta atualização");
    QCoreApplication::setApplicationVersion(versaoAntes);
}

namespace {
// This computer's local copy, with the local mode's process seams kept aside.
struct TCopiaDoComputador {
    TCopiaDoComputador(const QString& pasta, const QString& copiaIni) : salvo(TModoLocal::Ambiente()) {
        QDir().mkpath(pasta + "Copia");
        GravarTexto(pasta + "Copia/COPIA.FDB", "x");
        GravarTexto(pasta + "Copia/copia.ini", copiaIni);
        TAmbienteModoLocal& a = TModoLocal::Ambiente();
        a.IniciarProcesso = [this](const QString&, const QStringList& args, const QString&, QString&) {
            reaberturas << args;
            return true;
        };
        a.Terminar = a.IniciarVigia = a.TerminarJa = [] {};
        a.ServidorSemResposta = [] { return false; };
        a.LerServidor = [] {
            TLeituraServidor l;
            l.Estado = TEstadoServidor::esConectado;
            return l;
        };
    }
    ~TCopiaDoComputador() {
        TModoLocal::Ambiente() = salvo;
        TModoLocal::Reiniciar();
        PoliticaNumeracaoLocal() = TPoliticaNumeracaoLocal{};
    }
    TAmbienteModoLocal salvo;
    QList<QStringList> reaberturas;
};
}

// The program's own hooks (no stand-ins): the data module's lost-connection
// notice arms the main window's offer to continue on a query copy.
TEST_F(Principal, AvisoDeQuedaDoModuloDeDadosArmaAOfertaDaCopia) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TCopiaDoComputador copia(Pasta(), "[Copia]\r\nPAPEL=Q\r\nPERFIL=QUINTAVERA\r\nESTADO=MONTANDO\r\n");
    InstalarModoLocal(*dados, {});
    dados->Recuperacao = std::make_shared<TRecuperacaoDados>(*dados);
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    auto j = Janela();
    TSinoDaJanela sino;
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    EXPECT_FALSE(j->Ofertas()->OfertaArmada());
    EBancoDeDados queda("connection lost", {CodigoFb::ConnLost});
    dados->Recuperacao->AoFalharAplicacao(queda);
    EXPECT_TRUE(j->Ofertas()->OfertaArmada());
}

// A remote back office on its copy gets "Abrir pelo servidor" under Acesso,
// and the item reopens the program on the server through the local mode.
TEST_F(Principal, RemotoReabrePeloServidorPeloItemDoMenu) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TCopiaDoComputador copia(Pasta(), "[Copia]\r\nPAPEL=Q\r\nPERFIL=QUINTAVERA\r\nESTADO=OK\r\n");
    InstalarModoLocal(*dados, {});
    ASSERT_TRUE(TModoLocal::Decidir());
    ASSERT_TRUE(TModoLocal::SempreNaCopia());
    dados->ParametrosDoServidor = "Server=servidor\nDatabase=/loja.fdb";  // this connection is the copy's
    ASSERT_TRUE(dados->NaCopia());
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    auto j = Janela();
    TSinoDaJanela sino;
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    QAction* item = j->AcharItemMenu("MnAbrirPeloServidor");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(j->AcharItemMenu("MnAcesso")->isVisible());
    roteiro.Responde(1);  // "Abrir pelo servidor"
    item->trigger();
    ASSERT_EQ(copia.reaberturas.size(), 1);
    EXPECT_TRUE(copia.reaberturas[0].contains("/servidor"));
    EXPECT_EQ(roteiro.pedidos.last().titulo, "Abrir pelo servidor");
}

// On the copy after an outage the new executable waits: closing the window
// leaves the package for a close on the server.
TEST_F(Principal, NaCopiaDepoisDaQuedaAVersaoNovaEsperaOFechamentoNoServidor) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TCopiaDoComputador copia(Pasta(), "[Copia]\r\nPAPEL=C\r\nPERFIL=CAIXA\r\nESTADO=OK\r\n");
    InstalarModoLocal(*dados, {"/local"});
    ASSERT_TRUE(TModoLocal::Decidir());
    dados->ParametrosDoServidor = "Server=servidor\nDatabase=/loja.fdb";
    GravarTexto(NaPasta("quintavera.bin"), "programa velho");
    GravarPacotePronto(Pasta(), "9.9.0.0", {{"quintavera.bin", "programa novo"}});
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    auto j = Janela();
    TSinoDaJanela sino;
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    roteiro.Responde(1);  // "Sair do sistema"
    EXPECT_TRUE(j->close());
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "programa velho");
    EXPECT_TRUE(Atualizador().TemPacotePronto());
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("versao nova fica para o proximo fechamento").size(), 1);
}

// The side-bar layout, chosen by the company: the side bar mirrors the menu
// with the user's account, favourites are stored per user, a header shortcut
// marks its screen's item (also when the screen's key differs from the item's
// name), the home target goes back to the cards, the account menu runs the
// shell's commands.
TEST_F(Principal, MenuLateralComContaFavoritosAtalhosEAbaMarcada) {
    Empresa();
    Sql("UPDATE EMPRESA SET MENU_LATERAL = 'S' WHERE CODIGO = 1");
    Usuario(1, "CHEFE", "c", "S");
    TRegistroShell registro;
    RegistrarSubsistemas(registro);
    registro.Layout("RelDaJanelaDeTeste.fr3", [] { return TDefinicaoLayout{}; });
    Roteiro roteiro;
    TfrmPrincipal j(*dados, registro);
    EXPECT_TRUE(ExisteLayout("RelDaJanelaDeTeste.fr3")) << "os layouts do registro chegam ao carregador";
    RemoverLayout("RelDaJanelaDeTeste.fr3");
    j.GarantirSaida = [] {};
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j.Abrir());
    TSidebar* sb = j.Sidebar();
    ASSERT_NE(sb, nullptr);
    EXPECT_FALSE(j.menuBar()->isVisible());
    EXPECT_FALSE(j.CabecalhoClassico()->isVisible());
    EXPECT_TRUE(j.CabecalhoSidebar()->isVisible());
    EXPECT_EQ(sb->Usuario(), "CHEFE");
    EXPECT_EQ(sb->Titulo(), "Sistema DEZ Arerav");
    int categorias = 0;
    for (const TLinhaMenu& l : sb->Linhas()) categorias += l.Tipo == TTipoLinha::tlCategoria && !l.Glifo.isEmpty();
    EXPECT_GE(categorias, 10) << "os menus do topo tem icone";

    // A header shortcut: the tab opens and its item is marked, though the screen's key is MnPessoas.
    QToolButton* pessoas = j.CabecalhoSidebar()->findChild<QToolButton*>("atalhoCab1");
    ASSERT_NE(pessoas, nullptr);
    EXPECT_TRUE(pessoas->isEnabled());
    EXPECT_EQ(pessoas->toolTip(), "Contatos (menu Pessoas)");
    QToolButton* pagar = j.CabecalhoSidebar()->findChild<QToolButton*>("atalhoCab12");
    ASSERT_NE(pagar, nullptr);
    // The payables list has its row in the registry now: the shortcut opens it.
    EXPECT_TRUE(pagar->isEnabled());
    EXPECT_NE(pagar->toolTip(), "Disponível em breve");
    pessoas->click();
    ASSERT_NE(j.TDI(), nullptr);
    EXPECT_EQ(j.TDI()->Quantidade(), 2);
    EXPECT_TRUE(j.TDI()->AbaFixaOculta()) << "o caminho de volta e o titulo da faixa";
    EXPECT_EQ(sb->Ativo(), j.AcharItemMenu("MnContatos"));
    EXPECT_EQ(dados->aMenu, "MnPessoas");
    // Home by the title, and back to the tab: the item is found again by its tab.
    j.AlvoInicioClick();
    EXPECT_TRUE(j.TDI()->NoInicio());
    EXPECT_EQ(sb->Ativo(), nullptr);
    dados->aMenu = "MnOutraCoisa";
    j.TDI()->PageControl()->setCurrentIndex(1);
    EXPECT_EQ(sb->Ativo(), j.AcharItemMenu("MnContatos"));

    // Pinning through the star stores it for this user and shows the section.
    const int acesso = [&] {
        for (int i = 0; i < sb->Linhas().size(); ++i)
            if (sb->Linhas()[i].Menu == j.AcharItemMenu("MnAcesso")) return i;
        return -1;
    }();
    ASSERT_GE(acesso, 0);
    QTest::mouseClick(sb, Qt::LeftButton, {}, sb->RetanguloDaLinha(acesso).center());
    const int usuarios = sb->LinhaDe(j.AcharItemMenu("MnUsuarios"));
    ASSERT_GE(usuarios, 0);
    QTest::mouseClick(sb, Qt::LeftButton, {}, sb->RetanguloDaEstrela(usuarios).center());
    EXPECT_EQ(Valor("SELECT MENU FROM MENU_FAVORITO WHERE FK_EMPRESA = 1 AND FK_USUARIO = 1"), "MnUsuarios");
    EXPECT_EQ(sb->Favoritos(), QStringList{"MnUsuarios"});
    ASSERT_FALSE(sb->Linhas().isEmpty());
    EXPECT_EQ(sb->Linhas()[0].Rotulo, "Favoritos");

    // The account menu: the shell's items, "Sair do sistema" asks before closing.
    j.ContaClique();
    ASSERT_NE(j.MenuConta(), nullptr);
    QStringList textos;
    for (QAction* a : j.MenuConta()->actions()) textos << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(textos, (QStringList{"Trocar de usuário", "Alterar senha", "-", "Sair do sistema"}));
    for (QAction* a : j.MenuConta()->actions()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    j.MenuConta()->close();
    roteiro.Responde(0);   // "Continuar aqui"
    j.MenuConta()->actions().last()->trigger();
    EXPECT_EQ(roteiro.pedidos.last().titulo, "Sair do sistema");
    EXPECT_TRUE(j.isVisible());
}

// A card the company switched off stays hidden; the classic layout comes back
// with the tabs kept, and the side bar again.
TEST_F(Principal, CardDesligadoPelaEmpresaEATrocaDeLeiauteMantemAsAbas) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Sql("INSERT INTO PAINEL_CARD_CONFIG (FK_EMPRESA, ID, ATIVO) VALUES (1, 'PESSOAS', 'N')");
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    EXPECT_EQ(j->Sidebar(), nullptr) << "a empresa nao ligou o menu lateral";
    EXPECT_TRUE(j->menuBar()->isVisible());
    QWidget* cardPessoas = j->findChild<QWidget*>("pnl_contatos");
    QWidget* cardProdutos = j->findChild<QWidget*>("pnl_produtos");
    ASSERT_TRUE(cardPessoas && cardProdutos);
    EXPECT_TRUE(cardPessoas->isHidden());
    EXPECT_FALSE(cardProdutos->isHidden());

    j->RegistrarComandoDeAba("MnContatos", "MnPessoas", [] { return new QWidget; });
    j->Executar("MnContatos");
    Sql("UPDATE EMPRESA SET MENU_LATERAL = 'S', MENU_LATERAL_AUTO = 'S' WHERE CODIGO = 1");
    j->MontarMenuLateral();
    ASSERT_NE(j->Sidebar(), nullptr);
    EXPECT_TRUE(j->Sidebar()->Automatica());
    EXPECT_TRUE(j->Sidebar()->Recolhida());
    ASSERT_NE(j->TrilhoSidebar(), nullptr);
    EXPECT_EQ(j->TDI()->Quantidade(), 2);
    Sql("UPDATE EMPRESA SET MENU_LATERAL = 'N' WHERE CODIGO = 1");
    j->MontarMenuLateral();
    EXPECT_EQ(j->Sidebar(), nullptr);
    EXPECT_EQ(j->TrilhoSidebar(), nullptr);
    EXPECT_EQ(j->CabecalhoSidebar(), nullptr);
    EXPECT_FALSE(j->CabecalhoClassico()->isHidden());
    EXPECT_FALSE(j->menuBar()->isHidden());
    EXPECT_EQ(j->TDI()->Quantidade(), 2) << "as abas abertas continuam";
}

// Badges: a notification counts on its item and on each menu above it, in the colour of its level.
TEST(Navegacao, PastilhasSobemAteOTopoComACorDoNivelMaisAlto) {
    const QList<TPastilhaMenu> p = PastilhasDasNotificacoes(
        ArvoreMenuPrincipal(), {{"mnreldre", TNivelNotificacao::nvCritico}, {"MnResumoCaixa", TNivelNotificacao::nvAviso},
                                {"MnBackup", TNivelNotificacao::nvInfo}, {"", TNivelNotificacao::nvCritico}});
    auto achar = [&](const QString& nome) {
        for (const TPastilhaMenu& x : p)
            if (x.Nome == nome) return x;
        return TPastilhaMenu{};
    };
    EXPECT_EQ(achar("MnRelDRE").Texto, "1");
    EXPECT_EQ(achar("MnRelDRE").Cor, 0xDC3545u);
    EXPECT_EQ(achar("MnResumoCaixa").Cor, 0xB98900u);
    EXPECT_EQ(achar("Financeiro1").Texto, "2");
    EXPECT_EQ(achar("Financeiro1").Cor, 0xDC3545u);
    EXPECT_EQ(achar("MnRelatorios").Texto, "2");
    EXPECT_EQ(achar("MnBackup").Cor, 0x0D6EFDu);
    EXPECT_EQ(p.size(), 6);
}

// A subsystem's home card comes through the registry: it shows with the
// others, its loader fills its lines, and a loader that fails is logged
// without stopping the other cards.
TEST_F(Principal, CardDoRegistroApareceECarregaSozinho) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TRegistroShell registro;
    RegistrarSubsistemas(registro);
    TCardRegistrado card = CardDeTeste();
    card.carregar = [](const TContextoCard& c) { c.Definir("lblTesteA", QString::number(c.empresa * 7), {}); };
    registro.Card(card);
    EXPECT_THROW(registro.Card(card), std::logic_error);
    TCardRegistrado falho = card;
    falho.painel = "pnl_falho";
    falho.nome = "Falho";
    falho.carregar = [](const TContextoCard&) { throw std::runtime_error("tabela do teste ausente"); };
    registro.Card(falho);
    Roteiro roteiro;
    TfrmPrincipal j(*dados, registro);
    ASSERT_TRUE(AbrirComoChefe(j));
    EsperarCards(j);
    QWidget* teste = j.findChild<QWidget*>("pnl_teste");
    ASSERT_NE(teste, nullptr);
    EXPECT_FALSE(teste->isHidden());
    QLabel* valor = teste->findChild<QLabel*>("lblTesteA");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->text(), "7");
    bool logou = false;
    for (const QString& l : LinhasDoLog("Principal")) logou |= l.contains("card Falho") && l.contains("tabela do teste ausente");
    EXPECT_TRUE(logou);
    EXPECT_FALSE(j.findChild<QWidget*>("pnl_os")->isHidden()) << "os outros cards continuam";
    j.hide();
}

// The month's figures are read beside the window's first show, on a thread and
// a connection of their own: the window is up while a slow card still reads,
// its figure comes after; when that connection cannot be made the cards are
// read on the window's own, as before.
TEST_F(Principal, CardsLidosAoLadoDaPrimeiraExibicao) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TRegistroShell registro;
    RegistrarSubsistemas(registro);
    auto liberado = std::make_shared<std::atomic<bool>>(false);
    auto outraConexao = std::make_shared<std::atomic<bool>>(false);
    auto outroFio = std::make_shared<std::atomic<bool>>(false);
    TConexao* daJanela = &dados->Conexao;
    TCardRegistrado card = CardDeTeste();
    card.carregar = [=](const TContextoCard& c) {
        *outraConexao = &c.conexao != daJanela;
        *outroFio = QThread::currentThread() != QCoreApplication::instance()->thread();
        // Read on the screen's thread this would hold the opening: it gives up after a while.
        QElapsedTimer t;
        t.start();
        while (!*liberado && *outroFio && t.elapsed() < 20000) QThread::msleep(1);
        TConsulta q(c.conexao, "SELECT COUNT(*) FROM EMPRESA WHERE CODIGO = :E");
        q.Param("E") = c.empresa;
        q.Abrir();
        c.Definir("lblTesteA", QString::number(q.Campo(0).ComoInteiro() * 7), {});
    };
    registro.Card(card);
    Roteiro roteiro;
    {
        TfrmPrincipal j(*dados, registro);
        ASSERT_TRUE(AbrirComoChefe(j));
        QLabel* valor = j.findChild<QLabel*>("lblTesteA");
        ASSERT_NE(valor, nullptr);
        EXPECT_TRUE(j.isVisible());
        EXPECT_TRUE(j.CardsEmLeitura()) << "a janela abriu antes do card lento";
        EXPECT_EQ(valor->text(), "0000") << "o card ainda nao lido mostra o que mostra um card sem leitura";
        *liberado = true;
        EsperarCards(j);
        EXPECT_EQ(valor->text(), "7");
        EXPECT_TRUE(*outraConexao) << "lido numa conexao propria";
        EXPECT_TRUE(*outroFio) << "lido fora do fio da tela";
        j.hide();
    }
    // The cards' own connection cannot be made: they are read on the window's.
    dados->Conexao.Params.Definir("Database", Pasta() + "nao-existe.fdb");
    {
        TfrmPrincipal j(*dados, registro);
        ASSERT_TRUE(AbrirComoChefe(j));
        EsperarCards(j);
        EXPECT_EQ(j.findChild<QLabel*>("lblTesteA")->text(), "7");
        EXPECT_FALSE(*outraConexao);
        bool logou = false;
        for (const QString& l : LinhasDoLog("Principal")) logou |= l.contains("cards sem conexao propria");
        EXPECT_TRUE(logou);
        j.hide();
    }
}

// The opening's side readings (the month's cards and the bell's counts) share
// one attachment: the window's opening attaches once beside its own, not once
// for each reading; a later reading of the cards uses it again.
TEST_F(Principal, CardsEAvisosLidosNumSoAnexoAoLado) {
    LojaComEstoqueNegativo();
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    TCentralNotificacoes::Liberar();
    auto anexos = std::make_shared<std::atomic<int>>(0);
    const auto guarda = TConexao::GuardaDeAnexo;
    TConexao::GuardaDeAnexo = [anexos, guarda](const TConexao& c) {
        ++*anexos;
        if (guarda) guarda(c);
    };
    {
        auto j = Janela();
        TSinoDaJanela sino;
        EntrarComo("CHEFE", "c");
        ASSERT_TRUE(j->Abrir());
        EsperarCards(*j);
        EsperarAvisos(*j);
        EXPECT_EQ(*anexos, 1) << "cada leitura ao lado anexou por conta propria";
        ASSERT_NE(Notificacao("ESTOQUE"), nullptr) << "os avisos foram lidos";
        j->hide();
    }
    TConexao::GuardaDeAnexo = guarda;
}

// The notices' counts are read on a connection of their own while the window
// shows; the bell gets them when they come, and on the window's connection
// when that one cannot be made.
TEST_F(Principal, AvisosLidosAoLadoDaPrimeiraExibicao) {
    LojaComEstoqueNegativo();
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    const struct {
        bool conexaoPropria;
    } casos[] = {{true}, {false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.conexaoPropria);
        // The notices' own connection cannot be made: the database moved after the window's attach.
        if (!caso.conexaoPropria) dados->Conexao.Params.Definir("Database", Pasta() + "nao-existe.fdb");
        TCentralNotificacoes::Liberar();
        auto j = Janela();
        TSinoDaJanela sino;
        EntrarComo("CHEFE", "c");
        ASSERT_TRUE(j->Abrir());
        EXPECT_TRUE(j->isVisible());
        // Read apart, the counts take the attach and some twenty statements: the window is up first. (A
        // connection that cannot be made may fail before the window shows.)
        if (caso.conexaoPropria) {
            EXPECT_TRUE(j->AvisosEmLeitura()) << "a janela abriu antes dos avisos";
            EXPECT_EQ(Notificacao("ESTOQUE"), nullptr);
        }
        EsperarAvisos(*j);
        ASSERT_NE(Notificacao("IBPT"), nullptr);
        EXPECT_EQ(Notificacao("IBPT")->Titulo, "Tabela IBPT não importada");
        ASSERT_NE(Notificacao("ESTOQUE"), nullptr);
        EXPECT_EQ(Notificacao("ESTOQUE")->Titulo, "1 produto(s) com estoque negativo");
        EXPECT_EQ(LinhasDoLog("Principal").filter("avisos sem conexao propria").size(), caso.conexaoPropria ? 0 : 1);
        // The products the notices count were read by another attachment, not by the window's.
        const QString lidosPelaJanela = Valor(
            "SELECT COALESCE(SUM(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS), 0) FROM MON$TABLE_STATS t "
            "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = t.MON$RECORD_STAT_ID JOIN MON$ATTACHMENTS a ON a.MON$STAT_ID = t.MON$STAT_ID "
            "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND t.MON$TABLE_NAME = 'PRODUTO'");
        if (caso.conexaoPropria) EXPECT_EQ(lidosPelaJanela, "0");
        else EXPECT_NE(lidosPelaJanela, "0");
        EsperarCards(*j);
        j->hide();
    }
}

// Counts read beside the first show that come after a later evaluation of
// the bell never take its place: that evaluation saw the shop as it is now
// (here, moved to its branch, which sells nothing below zero).
TEST_F(Principal, AvisosLidosAoLadoNaoDesfazemAvaliacaoPosterior) {
    LojaComEstoqueNegativo();
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    TCentralNotificacoes::Liberar();
    auto j = Janela();
    TSinoDaJanela sino;
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    ASSERT_EQ(dados->idEmpresa, 1);
    ASSERT_TRUE(j->AvisosEmLeitura()) << "a janela abriu depois dos avisos";
    Sql("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO, CNPJ) VALUES (2, 'FILIAL DO ZE', 'JOSE LTDA', '11222333000262')");
    dados->idEmpresa = 2;
    TNotificacaoUI::Reavaliar();
    ASSERT_EQ(Notificacao("ESTOQUE"), nullptr);
    EsperarAvisos(*j);
    EXPECT_EQ(Notificacao("ESTOQUE"), nullptr) << "o sino voltou as contagens lidas antes da ultima avaliacao";
    EsperarCards(*j);
    j->hide();
}

// Runs `acao` once, queued, when a window of type T is shown: before the
// window's first paint, so before anything queued behind that paint.
template <class T>
class TAoMostrar : public QObject {
public:
    explicit TAoMostrar(std::function<void(T*)> acao) : m_acao(std::move(acao)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && m_acao)
            if (auto* t = qobject_cast<T*>(o)) QMetaObject::invokeMethod(t, [t, acao = std::exchange(m_acao, {})] { acao(t); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(T*)> m_acao;
};

// Runs `acao` at once (inside the showing) when the widget of that name is
// shown, the first time only.
class TAoMostrarJa : public QObject {
public:
    TAoMostrarJa(QString nome, std::function<void()> acao) : m_nome(std::move(nome)), m_acao(std::move(acao)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && m_acao && o->objectName() == m_nome) std::exchange(m_acao, {})();
        return false;
    }

private:
    QString m_nome;
    std::function<void()> m_acao;
};

// The main window's widgets are built while the login waits for the user,
// after the login has painted; an Enter that comes first finds them built at
// once; a lost connection during the login still offers the local copy.
TEST_F(Principal, JanelaMontadaEnquantoOLoginEsperaOUsuario) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    enum class TMomento { DepoisDaMontagem, AntesDoPrimeiroDesenho, QuedaDuranteOLogin };
    for (const TMomento momento : {TMomento::DepoisDaMontagem, TMomento::AntesDoPrimeiroDesenho, TMomento::QuedaDuranteOLogin}) {
        SCOPED_TRACE(static_cast<int>(momento));
        std::optional<TCopiaDoComputador> copia;
        if (momento == TMomento::QuedaDuranteOLogin) {
            copia.emplace(Pasta(), "[Copia]\r\nPAPEL=Q\r\nPERFIL=QUINTAVERA\r\nESTADO=MONTANDO\r\n");
            InstalarModoLocal(*dados, {});
            dados->Recuperacao = std::make_shared<TRecuperacaoDados>(*dados);
        }
        TGanchosDoPrograma ganchos(*dados);
        Roteiro roteiro;
        auto j = Janela();
        bool semMenuNoLogin = false, montadaComOLoginAberto = false, nativaSemAparecer = false;
        auto entrar = [](TfrmAcesso* a) {
            a->FCbUsuario->SetItemIndex(a->FCbUsuario->Itens().indexOf("CHEFE"));
            a->edtsenha->setText("c");
            a->Entrar();
        };
        TAoMostrar<TfrmAcesso> aoMostrar([&](TfrmAcesso* a) {
            semMenuNoLogin = !j->Montada() && j->AcharItemMenu("MnUsuarios") == nullptr;
            if (momento == TMomento::QuedaDuranteOLogin) {
                EBancoDeDados queda("connection lost", {CodigoFb::ConnLost});
                dados->Recuperacao->AoFalharAplicacao(queda);
            }
            if (momento != TMomento::DepoisDaMontagem) return entrar(a);
            QElapsedTimer t;
            t.start();
            while (!j->Montada() && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 10);
            montadaComOLoginAberto = j->Montada() && a->isVisible();
            nativaSemAparecer = j->windowHandle() != nullptr && !j->isVisible();
            entrar(a);
        });
        ASSERT_TRUE(j->Abrir());
        EXPECT_TRUE(semMenuNoLogin) << "a janela principal nao se monta antes do login aparecer";
        if (momento == TMomento::DepoisDaMontagem) EXPECT_TRUE(montadaComOLoginAberto) << "montada enquanto o login espera";
        if (momento == TMomento::DepoisDaMontagem) EXPECT_TRUE(nativaSemAparecer) << "a janela da tela ja existe, ainda escondida";
        EXPECT_TRUE(j->isVisible());
        EXPECT_TRUE(j->AcharItemMenu("MnUsuarios")->isEnabled());
        EXPECT_EQ(j->TextoDoStatus("usuario"), "CHEFE");
        EXPECT_FALSE(j->TextoDoStatus("internet").isEmpty()) << "o teste da internet aparece na barra montada depois dele";
        if (momento == TMomento::QuedaDuranteOLogin) EXPECT_TRUE(j->Ofertas()->OfertaArmada());
        EsperarCards(*j);
        j->hide();
    }
}

// The statements the opening runs after the login are prepared while the
// login waits for the user: on a new attachment to a shop already in use,
// the connection prepares nothing from the Enter to the window in front.
TEST_F(Principal, ComandosDaAberturaPreparadosEnquantoOLoginEspera) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    {
        // The first opening registers the screens and the user's permissions.
        auto primeira = Janela();
        ASSERT_TRUE(AbrirComoChefe(*primeira));
        EsperarCards(*primeira);
        EsperarAvisos(*primeira);
        primeira->hide();
    }
    dados->Conexao.Desconectar();
    dados->Conexao.Conectar();
    const auto preparados = [this] { return dados->Conexao.Comandos()->Preparacoes.load(); };
    auto j = Janela();
    qint64 noLogin = -1, naTecla = -1;
    TAoMostrar<TfrmAcesso> aoMostrar([&](TfrmAcesso* a) {
        noLogin = preparados();
        QElapsedTimer t;
        t.start();
        while (!j->ComandosDaAberturaPreparados() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
        naTecla = preparados();
        a->FCbUsuario->SetItemIndex(a->FCbUsuario->Itens().indexOf("CHEFE"));
        a->edtsenha->setText("c");
        a->Entrar();
    });
    ASSERT_TRUE(j->Abrir());
    EXPECT_GT(naTecla, noLogin) << "nada foi preparado enquanto o login esperava";
    EXPECT_EQ(preparados(), naTecla) << "a abertura preparou comandos depois do Enter";
    EXPECT_EQ(j->TextoDoStatus("usuario"), "CHEFE");
    EsperarCards(*j);
    EsperarAvisos(*j);
    j->hide();
}

// A user who enters before the login has waited at all (nothing of the main
// window built, no statement prepared) finds both done by the time the
// password's check ends: they run beside the check, not after it. A wrong
// password first changes nothing of that.
TEST_F(Principal, EntradaImediataAchaAJanelaMontadaEOsComandosPreparadosAoFimDaSenha) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    {
        // The first opening registers the screens and the user's permissions.
        auto primeira = Janela();
        ASSERT_TRUE(AbrirComoChefe(*primeira));
        EsperarCards(*primeira);
        EsperarAvisos(*primeira);
        primeira->hide();
    }
    for (const bool erraAntes : {false, true}) {
        SCOPED_TRACE(erraAntes ? "com uma senha errada antes" : "a primeira senha certa");
        dados->Conexao.Desconectar();
        dados->Conexao.Conectar();
        auto j = Janela();
        bool nadaAntes = false, montadaNaCarga = false, preparadosNaCarga = false, vistaNaCarga = true;
        TAoMostrar<TfrmAcesso> aoMostrar([&](TfrmAcesso* a) {
            nadaAntes = !j->Montada() && !j->ComandosDaAberturaPreparados();
            a->FCbUsuario->SetItemIndex(a->FCbUsuario->Itens().indexOf("CHEFE"));
            if (erraAntes) {
                roteiro.Responde(0);  // "Senha incorreta!"
                a->edtsenha->setText("errada");
                a->Entrar();
            }
            a->edtsenha->setText("c");
            a->Entrar();
        });
        // The loading face appears the moment the check has accepted the password.
        TAoMostrarJa carga("pnlCarregando", [&] {
            montadaNaCarga = j->Montada();
            preparadosNaCarga = j->ComandosDaAberturaPreparados();
            vistaNaCarga = j->isVisible();
        });
        ASSERT_TRUE(j->Abrir());
        EXPECT_TRUE(nadaAntes) << "o login apareceu com a janela ja montada: o caso nao e o de quem entra de imediato";
        EXPECT_TRUE(montadaNaCarga) << "a janela principal foi montada depois da senha";
        EXPECT_TRUE(preparadosNaCarga) << "os comandos da abertura foram preparados depois da senha";
        EXPECT_FALSE(vistaNaCarga) << "nada da janela aparece antes da senha conferida";
        EXPECT_EQ(j->TextoDoStatus("usuario"), "CHEFE");
        EsperarCards(*j);
        EsperarAvisos(*j);
        j->hide();
    }
}

// The window's queue scan walks the logged company's NFC-e notes waiting for
// the authority: without a certificate on this computer the attempt is
// counted and the note stays queued.
// The payment screen's F4 has the program's NFC-e emission once the start-up ran.
TEST_F(Principal, PartidaInstalaAEmissaoDaNFCeNoFechamento) {
    DefinirEmissaoNFCeNoFechamento({});
    TGanchosDoPrograma ganchos(*dados);
    EXPECT_NE(dynamic_cast<TEmissaoNFCeDoPrograma*>(EmissaoNFCeNoFechamento()), nullptr);
}

TEST_F(Principal, VarreduraDaFilaNFCeContaATentativaDaNotaDaEmpresa) {
    Empresa();
    Usuario(1, "CHEFE", "c", "S");
    Sql("UPDATE EMPRESA SET NOTIFICA_PRINCIPAL = FALSE");
    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    auto j = Janela();
    EntrarComo("CHEFE", "c");
    ASSERT_TRUE(j->Abrir());
    Sql(QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, XML, DATA_EMISSAO) "
                       "VALUES (9001, 1, '1', '65', %1, 'O', '<NFe/>', CURRENT_DATE)").arg(dados->idEmpresa));
    j->ForcarVarreduraFila();
    EXPECT_EQ(Valor("SELECT TENTATIVAS_TRANSMISSAO || SITUACAO FROM NFCE_MASTER WHERE CODIGO = 9001"), "1O");
    EXPECT_EQ(Valor("SELECT MENSAGEM FROM LOG_NFCE WHERE EVENTO = 'TICK_FIM' AND ID_TERMINAL = 'FILA'"), "cand=1 disp=1 aguard=0");
    EXPECT_TRUE(Valor("SELECT MENSAGEM FROM LOG_NFCE WHERE EVENTO = 'EXCECAO' AND FK_NFCE_MASTER = 9001")
                    .startsWith("ConfiguraNFe na fila: "));
}

// The stock card's F6 once the start-up ran: the NFC-e row's stored receipt
// goes to this computer's printer; a purchase of another company shows no
// XML, whatever the row holds.
TEST_F(Principal, FichaDeEstoqueImprimeODocumentoDaLinhaPelaImpressaoDoPrograma) {
    Empresa();
    Sql("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO, CNPJ) VALUES (2, 'FILIAL', 'FILIAL LTDA', '11222333000262')");
    dados->idEmpresa = 1;
    Sql("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'ROUPAS', 'S') MATCHING (EMPRESA, CODIGO)");
    Sql("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, ATIVO, CODBARRA) "
        "VALUES (1, 1, 'CAMISA POLO AZUL', 1, 'UN', '2020-01-01', 10, 'S', '7891000100103')");
    const QString porta = NaPasta("bobina.bin");
    Sql(QStringLiteral("INSERT INTO VENDAS_TERMINAIS (NOME, TIPOIMPRESSORA, MODELO, PORTA) VALUES ('CAIXA-TESTE', '2', 'EPSON', '%1')")
            .arg(porta));
    const TNFe nfce = NotasDeTeste::NFCeSimples(77);
    TConsulta nota(dados->Conexao, "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, XML, DATA_EMISSAO) "
                                   "VALUES (5, 77, '1', '65', 1, 'T', :X, CURRENT_DATE)");
    nota.Param("X") = QString::fromUtf8(XmlNFe(nfce));
    nota.Executar();
    Sql("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, TOTAL) VALUES (1, 5, 1, 1, 10, 10)");
    Sql("INSERT INTO COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, STATUS, XML, GERA_CP, GERA_ES, AJUSTA_PC, "
        "AJUSTA_PV, EHFISCAL, LEUXML) VALUES (40, 2, '2026-01-02', '2026-01-02', 1, '123', 'F', '<nfeProc/>', 'N', 'S', 'N', 'N', "
        "'S', 'S')");
    Sql("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, VL_UNITARIO, TOTAL) "
        "VALUES (1, 40, 2, 1, '1102', 1, '000', 2, 5, 10)");

    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    TFrmCardex ficha(*dados, 1, "Produto");
    ficha.show();
    ficha.MostrarLista(4);
    ficha.grades[4]->setCurrentIndex(ficha.grades[4]->model()->index(0, 0));
    roteiro.Responde(1);   // "Sim": the receipt goes to the printer
    QTest::keyClick(&ficha, Qt::Key_F6);
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Reimprimir cupom");
    QFile bobina(porta);
    ASSERT_TRUE(bobina.open(QIODevice::ReadOnly)) << "nada foi impresso: " << roteiro.pedidos.last().mensagem.toStdString();
    EXPECT_TRUE(bobina.readAll().contains(Danfe::ChaveFormatada(nfce.infNFe.Id.mid(3)).toLatin1()));

    ficha.MostrarLista(0);
    ASSERT_EQ(ficha.grades[0]->model()->rowCount(), 1) << "a compra da outra empresa aparece na lista";
    ficha.grades[0]->setCurrentIndex(ficha.grades[0]->model()->index(0, 0));
    QTest::keyClick(&ficha, Qt::Key_F6);
    ASSERT_EQ(roteiro.pedidos.size(), 2);
    EXPECT_EQ(roteiro.pedidos[1].mensagem, QString::fromUtf8("Essa nota não possui arquivo XML vinculado!"));
}

// The receivables console's order of a title's sale once the start-up ran:
// the A4 page with the customer's address when the box is ticked, the roll
// on this computer's printer (and in caixa.txt), and a sale that is gone.
TEST_F(Principal, PedidoDoTituloEmA4ENaBobinaPelaImpressaoDoPrograma) {
    Empresa();
    dados->idEmpresa = 1;
    dados->eSupervisor = true;
    Sql("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
        "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, FONE1) VALUES (1, 50, 'FISICA', '52998224725', '', 'MARIA "
        "SILVA', 'MARIA', 'RUA DAS FLORES', '12', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', "
        "'N', 'N', 'N', 'N', 'S', '9433334444')");
    Sql("INSERT INTO VENDEDORES (CODIGO, NOME, ATIVO, EMPRESA) VALUES (7, 'ANA', 'S', 1)");
    Sql("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'ROUPAS', 'S') MATCHING (EMPRESA, CODIGO)");
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, ATIVO, MEDIDAS) "
        "VALUES (1, 1, 'CAMISA POLO AZUL', 1, 'UN', '2020-01-01', 10, 'S', 'G')");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TELA, DATA_EMISSAO, HORA, ID_CLIENTE, FK_VENDEDOR, SUBTOTAL, "
        "DESCONTO, TOTAL, FORMA_PAGAMENTO) VALUES (30, 1, 'F', 'PDV', '2026-04-02', '10:15:00', 50, 7, 20, 0, 20, "
        "'|CREDIARIO:20.00|')");
    Sql("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, UNIDADE, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
        "VALUES (1, 30, 1, 1, 2, 'UN', 10, 20, 20, 'F')");
    Sql("INSERT INTO CRECEBER (CODIGO, FKEMPRESA, FKCLIENTE, FK_VENDA, VALOR, VL_RESTANTE, VRECEBIDO, SITUACAO, DATA, "
        "DTVENCIMENTO, DOC, TIPO) VALUES (9, 1, 50, 30, 20, 20, 0, 'A', '2026-04-02', '2026-05-02', '30/1', 'T')");
    const QString porta = NaPasta("bobina.bin");
    Sql(QStringLiteral("INSERT INTO VENDAS_TERMINAIS (NOME, TIPOIMPRESSORA, MODELO, PORTA, COLUNAS) VALUES ('CAIXA-TESTE', '2', "
                       "'EPSON', '%1', 48)")
            .arg(porta));
    QString pagina;
    GanchosRelatorio().Exibir = [&pagina](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                          const QString&) {
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly)) pagina = QString::fromUtf8(f.readAll());
    };
    const auto semVisualizador = qScopeGuard([] { GanchosRelatorio().Exibir = {}; });

    TGanchosDoPrograma ganchos(*dados);
    Roteiro roteiro;
    TfrmConsReceber tela(*dados, "MnContasReceber");
    tela.show();
    ASSERT_EQ(tela.CodigoAtual(), 9);
    tela.ImprimirPedido();
    ASSERT_TRUE(tela.pnPedido->isVisible());
    tela.ckEnderecoPedido->setChecked(true);
    QTest::mouseClick(tela.pnPedido->findChild<QWidget*>("btnVisualizar"), Qt::LeftButton);
    EXPECT_TRUE(pagina.contains(QString::fromUtf8("Pedido de Venda nº 0030"))) << pagina.left(400).toStdString();
    EXPECT_TRUE(pagina.contains("CAMISA POLO AZUL - G"));
    EXPECT_TRUE(pagina.contains(QString::fromUtf8("Endereço: RUA DAS FLORES, 12")));
    EXPECT_TRUE(pagina.contains("Forma de pagamento: |CREDIARIO:20.00|"));
    EXPECT_TRUE(pagina.contains("Declaro que recebi os itens descritos acima."));

    QTest::mouseClick(tela.pnPedido->findChild<QWidget*>("btnBobina"), Qt::LeftButton);
    QFile bobina(porta);
    ASSERT_TRUE(bobina.open(QIODevice::ReadOnly)) << "nada foi impresso";
    const QByteArray papel = bobina.readAll();
    EXPECT_TRUE(papel.contains("NOTA No. 0030")) << papel.toStdString();
    EXPECT_TRUE(papel.contains("Endereco..: RUA DAS FLORES,12"));
    EXPECT_TRUE(papel.contains("Declaro ter recebido a mercadoria"));
    QFile texto(NaPasta("caixa.txt"));
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(texto.readAll().contains("NOTA No. 0030"));

    Sql("DELETE FROM VENDAS_DETALHE");
    Sql("DELETE FROM VENDAS_MASTER");
    QTest::mouseClick(tela.pnPedido->findChild<QWidget*>("btnBobina"), Qt::LeftButton);
    ASSERT_FALSE(roteiro.pedidos.isEmpty());
    EXPECT_EQ(roteiro.pedidos.last().mensagem, QString::fromUtf8("A venda 30, de onde este título nasceu, não existe mais."));
    QTest::mouseClick(tela.pnPedido->findChild<QWidget*>("btnSair"), Qt::LeftButton);
    EXPECT_FALSE(tela.pnPedido->isVisible());
}
