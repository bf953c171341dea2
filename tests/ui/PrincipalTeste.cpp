// The main window over a migrated database: company and first user made sure
// of, login through the login window, menus by rights, one tab per command,
// the missing terminal and the close.
#include "access/FrmUsuarios.h"
#include "access/Permissoes.h"
#include "core/data/Permissoes.h"
#include "access/SenhaUsuario.h"
#include "access/frmAcesso.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/mainwindow/RegistroTelas.h"
#include "ui/mainwindow/frmPrincipal.h"
#include "ui/shell/TDI.h"
#include "Roteiro.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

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

void EntrarComo(const QString& login, const QString& senha) {
    Quando<TfrmAcesso>([login, senha](TfrmAcesso* a) {
        a->FCbUsuario->setCurrentIndex(a->FCbUsuario->findText(login));
        a->edtsenha->setText(senha);
        a->Entrar();
    });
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
    std::unique_ptr<TfrmPrincipal> Janela() {
        auto j = std::make_unique<TfrmPrincipal>(*dados);
        j->GarantirSaida = [this] { ++saidas; };
        return j;
    }
    TBancoMigrado banco;
    std::unique_ptr<TDados> dados;
    int saidas = 0;
};

TEST_F(Principal, SemEmpresaPedeAEmpresaEEncerraQuandoNaoVem) {
    Roteiro roteiro;
    auto j = Janela();
    EXPECT_FALSE(j->Abrir());
    EXPECT_TRUE(dados->vFechaPrograma);
    ASSERT_EQ(roteiro.pedidos.size(), 2);
    EXPECT_EQ(roteiro.pedidos[0].forma, TPedidoDialogo::Forma::Texto);
    EXPECT_EQ(roteiro.pedidos[1].titulo, "Nada encontrado");
    EXPECT_EQ(roteiro.pedidos[1].mensagem, "Não existe empresa cadastrada, sistema será finalizado!");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS"), "0") << "nada de login sem empresa";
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
        a->FCbUsuario->setCurrentIndex(a->FCbUsuario->findText("DONO"));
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
    EXPECT_FALSE(j->AcharItemMenu("MnContasPagar")->isEnabled());
    EXPECT_EQ(j->AcharItemMenu("MnContasPagar")->toolTip(), "Disponível em breve");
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
