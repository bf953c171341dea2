#include "sales/telas/CadastrosDosEditores.h"

#include "catalog/telas/FrmCadProduto.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "registers/telas/FrmCadPessoa.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"

#include <QKeyEvent>

namespace {
// A register that fails to open says why; the editor's button comes back.
template <typename Janela>
void Abrir(TDados& d, QWidget* dono, TBotaoBS* botao, int codigo = 0) {
    if (botao) botao->setEnabled(false);
    try {
        Janela janela(d, codigo, dono);
        janela.exec();
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Erro"), MensagemDaExcecao(e));
    }
    if (botao) botao->setEnabled(true);
}
}  // namespace

TCadastrosDoEditor::TCadastrosDoEditor(TDados& dados, QWidget* editor, const QString& area, bool soComPermissao)
    : d(dados), m_editor(editor), m_area(area), m_soComPermissao(soComPermissao) {}

bool TCadastrosDoEditor::PodeProduto() const { return !m_soComPermissao || d.vLiberaProduto; }
bool TCadastrosDoEditor::PodePessoa() const { return !m_soComPermissao || d.vLiberaPessoa; }

void TCadastrosDoEditor::CriarBotoes(QWidget* barra, const QString& dicaProdutos, const QString& dicaPessoas) {
    btnProdutos = CriarBotaoDaFuncao(barra, QString::fromUtf8("F8 · Produtos"), dicaProdutos, [this] { NovoProduto(); }, fnNovo);
    btnProdutos->setObjectName(QStringLiteral("btnProdutos"));
    btnPessoas = CriarBotaoDaFuncao(barra, QString::fromUtf8("F9 · Pessoas"), dicaPessoas, [this] { NovaPessoa(); }, fnNovo);
    btnPessoas->setObjectName(QStringLiteral("btnPessoas"));
    btnProdutos->setVisible(PodeProduto());
    btnPessoas->setVisible(PodePessoa());
}

bool TCadastrosDoEditor::Tecla(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F6:
    case Qt::Key_F8: NovoProduto(); return true;
    case Qt::Key_F7:
    case Qt::Key_F9: NovaPessoa(); return true;
    default: return false;
    }
}

void TCadastrosDoEditor::NovoProduto() {
    if (!PodeProduto()) return;
    LogPasso(m_area, QStringLiteral("cadastro de produto novo"));
    Abrir<TFrmCadProduto>(d, m_editor, btnProdutos);
}

void TCadastrosDoEditor::NovaPessoa() {
    if (!PodePessoa()) return;
    LogPasso(m_area, QStringLiteral("cadastro de pessoa nova"));
    Abrir<TfrmCadPessoa>(d, m_editor, btnPessoas);
}

void TCadastrosDoEditor::AlterarProduto(int produto) {
    if (!d.vLiberaProduto) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Usuário não tem permissão para alterar os dados cadastrais do produto!"));
        return;
    }
    if (produto <= 0) return;
    LogPasso(m_area, QStringLiteral("cadastro do produto da linha"), QStringLiteral("produto %1").arg(produto));
    Abrir<TFrmCadProduto>(d, m_editor, btnProdutos, produto);
}
