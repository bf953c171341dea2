#include "catalog/telas/FrmFabricar.h"

#include "catalog/Fabricacao.h"
#include "catalog/telas/BarraDaTela.h"
#include "catalog/telas/JanelaDeEstoque.h"
#include "catalog/telas/ModeloColunaEditavel.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FonteDados.h"
#include "ui/kit/Rodape.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Fabricar Produto");

bool Digitavel(const QString& campo) {
    return campo == QLatin1String("DESCRICAO") || campo == QLatin1String("QUANTIDADE") || campo == QLatin1String("NUMERO_NFE");
}
}  // namespace

// ---- The list's model ----------------------------------------------------

Qt::ItemFlags TModeloFabricacoes::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = TModeloConsulta::flags(i);
    if (i.row() != Nova || !Digitavel(Campos().value(i.column()))) f &= ~Qt::ItemIsEditable;
    return f;
}

bool TModeloFabricacoes::setData(const QModelIndex& i, const QVariant& v, int papel) {
    // A saved manufacture is never edited: its stock already moved.
    if (papel == Qt::EditRole && (i.row() != Nova || !Digitavel(Campos().value(i.column())))) return false;
    return TModeloConsulta::setData(i, v, papel);
}

bool TModeloFabricacoes::insertRows(int linha, int n, const QModelIndex& pai) {
    // One manufacture typed at a time.
    if (Nova >= 0 || n != 1 || !TModeloConsulta::insertRows(linha, n, pai)) return false;
    Nova = linha;
    Preencher(index(linha, Campos().indexOf(QStringLiteral("DATA"))), Relogio::Agora().date());
    return true;
}

bool TModeloFabricacoes::removeRows(int linha, int n, const QModelIndex& pai) {
    if (!TModeloConsulta::removeRows(linha, n, pai)) return false;
    if (Nova >= linha && Nova < linha + n) Nova = -1;
    else if (Nova >= linha + n) Nova -= n;
    return true;
}

// ---- The window ------------------------------------------------------------

TfrmFabricar::TfrmFabricar(TDados& dados, const QString& chave, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmFabricar"));
    resize(1000, 620);
    QVBoxLayout* caixa = CorpoDaJanela(this, kTitulo,
                                       QString::fromUtf8("Lança a fabricação de um produto: ele entra no estoque e os insumos "
                                                         "da composição saem."));
    auto* meio = new QWidget(this);
    auto* lm = new QVBoxLayout(meio);
    lm->setContentsMargins(14, 10, 14, 10);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QString::fromUtf8("F6 · Localizar"), meio));
    busca->addWidget(new QLabel(QString::fromUtf8("Produto (código ou descrição)"), meio));
    edtLoc = new QLineEdit(meio);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    busca->addWidget(edtLoc, 1);
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        edtLoc->setText(t.toUpper());
        Listar();
    });
    busca->addWidget(new QLabel(QString::fromUtf8("Período"), meio));
    const QDate hoje = Relogio::Agora().date();
    DataInicial = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), meio);
    DataFinal = new QDateEdit(hoje, meio);
    for (QDateEdit* d : {DataInicial, DataFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        busca->addWidget(d);
    }
    auto* filtrar = CriarBotao(meio, QStringLiteral("Filtrar"), QStringLiteral("Lista de novo"), [this] { Listar(); }, tmContorno,
                               ebPrimario);
    filtrar->setFixedSize(96, 30);
    busca->addWidget(filtrar);
    lm->addLayout(busca);

    grade = new TGradeBS(meio);
    grade->setObjectName(QStringLiteral("grade"));
    modelo = new TModeloFabricacoes(grade);
    grade->setModel(modelo);
    // The row being typed stays where it was inserted.
    grade->setSortingEnabled(false);
    grade->SetEnterComoTab(true);
    grade->SetTextoVazio(QString::fromUtf8("Nenhuma fabricação no período. Insert ou + lança uma."));
    produtos = new TModeloConsulta(this);
    produtos->SetSomenteLeitura(true);
    m_fonteProdutos = new TFonteDados(produtos, this);
    lm->addWidget(grade, 1);
    caixa->addWidget(meio, 1);

    auto* barra = BarraDaTela(this);
    btExcluir = CriarBotaoDaFuncao(barra, QString::fromUtf8("Ctrl+Del · Excluir"),
                                   QString::fromUtf8("Apaga a fabricação e devolve o estoque"), [this] { Excluir(); }, fnExcluir);
    btExcluir->setObjectName(QStringLiteral("btExcluir"));
    BotaoSair(barra, this);
    caixa->addWidget(barra);

    m_podeEditar = PodeEditarNaTela(m_dados, chave, objectName(), QStringLiteral("Estoque"));
    grade->SetSomenteLeitura(!m_podeEditar);
    modelo->SetSomenteLeitura(!m_podeEditar);
    btExcluir->setEnabled(m_podeEditar);

    // Leaving the row being typed posts it; so does Enter (or Tab) past its NF-e.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual, const QModelIndex& anterior) {
                if (anterior.isValid() && anterior.row() == modelo->Nova && atual.row() != modelo->Nova)
                    QTimer::singleShot(0, this, [this] { Gravar(); });
            });
    connect(grade->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint dica) {
                if (dica == QAbstractItemDelegate::EditNextItem && modelo->Nova >= 0 && m_colunaEditada == Coluna("NUMERO_NFE"))
                    QTimer::singleShot(0, this, [this] { Gravar(); });
            });
    connect(modelo, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (i.row() != modelo->Nova) return;
        m_colunaEditada = i.column();
        // Leaving the product column: the row keeps the chosen product's description.
        const QModelIndex descricao = modelo->index(i.row(), Coluna("DESCRICAO"));
        if (i.column() == descricao.column() && !m_descricaoEscolhida.isEmpty() &&
            descricao.data(Qt::EditRole).toString() != m_descricaoEscolhida)
            modelo->setData(descricao, m_descricaoEscolhida);
    });
    grade->installEventFilter(this);
    grade->viewport()->installEventFilter(this);
    Listar();
}

int TfrmFabricar::Coluna(const char* campo) const { return modelo->Campos().indexOf(QLatin1String(campo)); }

int TfrmFabricar::LinhaNova() const { return modelo->Nova; }

void TfrmFabricar::Listar() {
    EncerrarEdicaoDaGrade(grade, false);
    auto q = ConsultaFabricacoes(m_dados, edtLoc->text(), DataInicial->date(), DataFinal->date());
    q->Abrir();
    modelo->Nova = -1;
    modelo->Carregar(*q);
    m_descricaoEscolhida.clear();
    PrepararGrade();
}

void TfrmFabricar::PrepararGrade() {
    MostrarColunas(grade, {{"DATA", "Data", 100},
                           {"FK_PRODUTO", "Cód.", 70},
                           {"DESCRICAO", "Pesquisar por Código ou Descrição", 430},
                           {"QUANTIDADE", "Quantidade", 120, ",0.####"},
                           {"NUMERO_NFE", "NF-e", 90}});
    for (const char* campo : {"DATA", "FK_PRODUTO"})
        if (TColunaBS* c = grade->ColunaDoCampo(QLatin1String(campo))) c->SomenteLeitura = true;
    TColunaBS* c = grade->ColunaDoCampo(QStringLiteral("DESCRICAO"));
    if (!c) return;
    c->ListaFonte = m_fonteProdutos;
    c->ListaChave = QStringLiteral("CODIGO");
    c->ListaTexto = QStringLiteral("DESCRICAO");
    c->ListaCampos = QStringLiteral("CODIGO;DESCRICAO;QTD_ATUAL");
    c->ListaLargura = 520;
    c->ListaViva = true;
    c->OnDigitar = [this](TColunaBS*, const QString& t) { return Digitado(t); };
    c->OnEscolha = [this](TColunaBS*) {
        const int r = m_fonteProdutos->Linha();
        if (r >= 0 && r < produtos->rowCount())
            EscolherProduto(produtos->Valor(r, 0).toInt(), produtos->Valor(r, 1).toString().trimmed());
    };
}

// The typed text of the product column: upper case, without the characters a
// description search never takes; the list holds the matching products and
// the first of them becomes the row's product.
QString TfrmFabricar::Digitado(const QString& texto) {
    static const QString recusados = QStringLiteral("\"',<>\\^_`|~");
    QString limpo;
    for (const QChar ch : texto.toUpper())
        if (!recusados.contains(ch)) limpo += ch;
    FiltrarProdutos(limpo);
    if (!limpo.trimmed().isEmpty() && produtos->rowCount() > 0 && produtos->Valor(0, 0).toInt() > 0)
        EscolherProduto(produtos->Valor(0, 0).toInt(), produtos->Valor(0, 1).toString().trimmed());
    return limpo;
}

void TfrmFabricar::FiltrarProdutos(const QString& texto) {
    auto q = ProdutosFabricados(m_dados, texto);
    q->Abrir();
    produtos->Carregar(*q);
    m_fonteProdutos->IrPara(0);
}

void TfrmFabricar::EscolherProduto(int codigo, const QString& descricao) {
    if (modelo->Nova < 0) return;
    modelo->Preencher(modelo->index(modelo->Nova, Coluna("FK_PRODUTO")), codigo);
    m_descricaoEscolhida = descricao;
}

bool TfrmFabricar::Gravar() {
    if (modelo->Nova < 0 || m_gravando) return modelo->Nova < 0;
    m_gravando = true;
    EncerrarEdicaoDaGrade(grade);
    const int linha = modelo->Nova;
    auto valor = [&](const char* campo) { return TCampo(QString(), modelo->Valor(linha, Coluna(campo))); };
    TFabricacao f;
    f.Produto = valor("FK_PRODUTO").ComoInteiro();
    f.Descricao = valor("DESCRICAO").ComoTexto();
    f.Quantidade = valor("QUANTIDADE").ComoDecimal();
    f.NumeroNFe = valor("NUMERO_NFE").ComoInteiro();
    const QString recusa = ConferirFabricacao(m_dados, f);
    if (!recusa.isEmpty()) {
        m_gravando = false;
        grade->setCurrentIndex(modelo->index(linha, Coluna("DESCRICAO")));
        Avisar(QString::fromUtf8("Atenção"), recusa);
        return false;
    }
    try {
        LancarFabricacao(m_dados, f);
    } catch (...) {
        m_gravando = false;
        throw;
    }
    m_gravando = false;
    Listar();
    return true;
}

void TfrmFabricar::Excluir() {
    const QModelIndex i = grade->currentIndex();
    if (!m_podeEditar || !i.isValid()) return;
    if (i.row() == modelo->Nova) {
        EncerrarEdicaoDaGrade(grade, false);
        modelo->removeRow(i.row());
        return;
    }
    const int codigo = modelo->Valor(i.row(), Coluna("CODIGO")).toInt();
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Excluir o registro?"))) return;
    ApagarFabricacao(m_dados, codigo);
    Listar();
}

bool TfrmFabricar::eventFilter(QObject* o, QEvent* e) {
    // Entering the product column of the row being typed starts the search
    // afresh: the whole list of manufactured products, nothing typed.
    if (o == grade->viewport() && e->type() == QEvent::ChildAdded) {
        QPointer<QObject> filho = static_cast<QChildEvent*>(e)->child();
        QTimer::singleShot(0, this, [this, filho] {
            auto* editor = qobject_cast<TEditorGradeBS*>(filho.data());
            if (!editor || grade->currentIndex().column() != Coluna("DESCRICAO")) return;
            FiltrarProdutos(QString());
            editor->clear();
            editor->Abrir();
        });
    }
    if (o == grade && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex i = grade->currentIndex();
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && i.isValid() && i.row() == modelo->Nova &&
            i.column() == Coluna("NUMERO_NFE")) {
            Gravar();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmFabricar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F6) return edtLoc->setFocus();
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) return Excluir();
    // Esc on a row being typed drops it; otherwise it closes the window.
    if (e->key() == Qt::Key_Escape && modelo->Nova >= 0) {
        modelo->removeRow(modelo->Nova);
        return;
    }
    QDialog::keyPressEvent(e);
}
