#include "pos/telas/FrmConsPessoaVenda.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "pos/telas/KitPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmConsPessoaVenda::TFrmConsPessoaVenda(TDados& dados, TPessoasDaVenda quem, int atual, const QString& nome, QWidget* dono)
    : QDialog(dono), m_codigo(atual), m_nome(nome), d(dados), m_quem(quem) {
    const bool vendedores = quem == TPessoasDaVenda::Vendedores;
    const QString titulo = vendedores ? QStringLiteral("Lista de Vendedores") : QStringLiteral("Lista de Entregadores");
    setObjectName(vendedores ? QStringLiteral("FrmConsVendedor") : QStringLiteral("FrmConsEntregador"));
    setWindowTitle(titulo);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 16);
    v->addWidget(CriarCabecalho(this, titulo, vendedores ? QStringLiteral("Escolha o vendedor da venda.")
                                                         : QStringLiteral("Escolha o entregador da venda.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 12, 24, 0);
    edtFiltro = new QLineEdit(this);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setPlaceholderText(QStringLiteral("pesquisar..."));
    edtFiltro->installEventFilter(this);
    corpo->addWidget(edtFiltro);
    Lista = new TModeloConsulta(this);
    Grade = GradeDeListaPDV(this, Lista, vendedores ? QStringLiteral("Nenhum vendedor com este nome")
                                                    : QStringLiteral("Nenhum entregador com este nome"));
    corpo->addWidget(Grade, 1);
    v->addLayout(corpo, 1);
    connect(edtFiltro, &QLineEdit::textChanged, this, [this] {
        try {
            Filtrar();
        } catch (std::exception& erro) {
            TratarNaAplicacao(this, erro);
        }
    });
    connect(Grade, &QAbstractItemView::doubleClicked, this, [this] {
        Responder();
        accept();
    });
    resize(460, 480);
    InstalarFocoSublinhado(this);
    Filtrar();
    edtFiltro->setFocus();
}

void TFrmConsPessoaVenda::Filtrar() {
    TConsulta q(d.Conexao);
    PrepararPessoasDaVenda(d, m_quem, edtFiltro->text(), q);
    Lista->Carregar(q);
    Grade->Coluna(0)->SetVisivel(false);
    Grade->Coluna(1)->SetTitulo(QStringLiteral("Nome"));
    Grade->Coluna(1)->SetLargura(380);
    int linha = Lista->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < Lista->rowCount(); ++r)
        if (Lista->Valor(r, 0).toInt() == m_codigo) linha = r;
    if (linha >= 0) Grade->setCurrentIndex(Lista->index(linha, 1));
}

void TFrmConsPessoaVenda::Responder() {
    const QModelIndex i = Grade->currentIndex();
    if (!i.isValid()) return;
    m_codigo = Lista->Valor(i.row(), 0).toInt();
    m_nome = Lista->Valor(i.row(), 1).toString().trimmed();
}

// The arrows in the filter walk the list, so the name can be typed and
// chosen without leaving the field.
bool TFrmConsPessoaVenda::eventFilter(QObject* o, QEvent* e) {
    if (o == edtFiltro && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if ((k == Qt::Key_Down || k == Qt::Key_Up) && Lista->rowCount() > 0) {
            const int atual = Grade->currentIndex().isValid() ? Grade->currentIndex().row() : 0;
            const int nova = qBound(0, atual + (k == Qt::Key_Down ? 1 : -1), Lista->rowCount() - 1);
            Grade->setCurrentIndex(Lista->index(nova, 1));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmConsPessoaVenda::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Responder();
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

TFrmConsVendedor::TFrmConsVendedor(TDados& dados, int idVendedor, const QString& vNome, QWidget* dono)
    : TFrmConsPessoaVenda(dados, TPessoasDaVenda::Vendedores, idVendedor, vNome, dono) {}

void TFrmConsVendedor::done(int r) {
    Responder();
    TFrmConsPessoaVenda::done(r);
}

TFrmConsEntregador::TFrmConsEntregador(TDados& dados, int idEntregador, const QString& nome, QWidget* dono)
    : TFrmConsPessoaVenda(dados, TPessoasDaVenda::Entregadores, idEntregador, nome, dono) {}
