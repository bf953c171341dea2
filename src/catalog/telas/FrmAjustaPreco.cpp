#include "catalog/telas/FrmAjustaPreco.h"

#include "catalog/telas/BarraDaTela.h"
#include "catalog/telas/JanelaDeEstoque.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const char* const kBusca[] = {"Código", "Referência", "Cód.Barras", "Descrição"};
const QStringList kEditaveis = {QStringLiteral("PR_CUSTO"), QStringLiteral("PERC_CUSTO"), QStringLiteral("MARGEM"),
                                QStringLiteral("PR_VENDA")};

Decimal DecimalDe(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    return Decimal::Ler(v.toString()).value_or(Decimal());
}
}  // namespace

// The four price columns take typing; the window writes the row.
class TModeloPrecos : public TModeloConsulta {
public:
    TModeloPrecos(TFrmAjustaPreco* tela) : TModeloConsulta(tela), m_tela(tela) {}
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = TModeloConsulta::flags(i);
        if (!m_tela->PodeEditar() || !kEditaveis.contains(Campos().value(i.column()))) f &= ~Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& v, int papel) override {
        if (papel != Qt::EditRole || !kEditaveis.contains(Campos().value(i.column()))) return TModeloConsulta::setData(i, v, papel);
        return m_tela->Digitar(i.row(), Campos().value(i.column()), v);
    }
    void Mostrar(int linha, const QString& campo, const Decimal& v) {
        TModeloConsulta::setData(index(linha, Campos().indexOf(campo)), QVariant::fromValue(v), Qt::EditRole);
    }
    Decimal Numero(int linha, const char* campo) const { return DecimalDe(Valor(linha, Campos().indexOf(QLatin1String(campo)))); }

private:
    TFrmAjustaPreco* m_tela;
};

TFrmAjustaPreco::TFrmAjustaPreco(TDados& dados, const QString& chave, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("FrmAjustaPreco"));
    resize(1200, 640);
    QVBoxLayout* caixa = CorpoDaJanela(this, QString::fromUtf8("Ajuste de Preços"),
                                       QString::fromUtf8("Os preços dos produtos numa grade só, para alterar em sequência."));
    auto* meio = new QWidget(this);
    auto* lm = new QVBoxLayout(meio);
    lm->setContentsMargins(14, 10, 14, 10);
    auto* busca = new QHBoxLayout;
    lblLoc = new QLabel(meio);
    lblLoc->setObjectName(QStringLiteral("lblLoc"));
    busca->addWidget(lblLoc);
    edtLoc = new QLineEdit(meio);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    edtLoc->installEventFilter(this);
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        edtLoc->setText(t.toUpper());
        Listar();
    });
    busca->addWidget(edtLoc, 1);
    lm->addLayout(busca);
    modelo = new TModeloPrecos(this);
    grade = new TGradeBS(meio);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setSortingEnabled(false);
    grade->setModel(modelo);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        const int c = QStringList{"CODIGO", "REFERENCIA", "CODBARRA", "DESCRICAO"}.indexOf(modelo->Campos().value(secao));
        if (c >= 0) EscolherColunaDeBusca(c);
        else edtLoc->clear();
    });
    lm->addWidget(grade, 1);
    auto* rodapeTexto = new QLabel(QString::fromUtf8("Ajusta os valores de Preço de Custo e Preço de venda em lote. Basta editar os "
                                                     "valores direto na grade e clicar ENTER para ir no próximo item!"),
                                   meio);
    rodapeTexto->setWordWrap(true);
    lm->addWidget(rodapeTexto);
    caixa->addWidget(meio, 1);
    auto* barra = BarraDaTela(this);
    BotaoSair(barra, this);
    caixa->addWidget(barra);
    m_podeEditar = PodeEditarNaTela(m_dados, chave, objectName(), QStringLiteral("Produtos"));
    grade->SetSomenteLeitura(!m_podeEditar);
    EscolherColunaDeBusca(0);
}

void TFrmAjustaPreco::EscolherColunaDeBusca(int coluna) {
    m_coluna = TColunaBuscaPreco(std::clamp(coluna, 0, 3));
    edtLoc->clear();
    lblLoc->setText(QStringLiteral("F6 | Localizar <<") + QString::fromUtf8(kBusca[int(m_coluna)]) + QStringLiteral(">>"));
    edtLoc->setValidator(m_coluna == TColunaBuscaPreco::Codigo
                             ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtLoc)
                             : nullptr);
    Listar();
    edtLoc->setFocus();
}

void TFrmAjustaPreco::Listar() {
    modelo->CarregarSobDemanda(ConsultaAjustePrecos(m_dados, m_coluna, edtLoc->text()));
    auto titulo = [this](int i) {
        return QStringLiteral("%1%2").arg(i == int(m_coluna) ? QStringLiteral(">>") : QString(), QString::fromUtf8(kBusca[i]));
    };
    const QByteArray t0 = titulo(0).toUtf8(), t1 = titulo(1).toUtf8(), t2 = titulo(2).toUtf8(), t3 = titulo(3).toUtf8();
    MostrarColunas(grade, {{"CODIGO", t0.constData(), 80}, {"REFERENCIA", t1.constData(), 110}, {"CODBARRA", t2.constData(), 130},
                           {"DESCRICAO", t3.constData(), 360}, {"PR_CUSTO", "Pr.Compra", 100, ",0.00"},
                           {"PERC_CUSTO", "% Custo", 80, ",0.00"}, {"PR_CUSTO2", "Pr. Custo", 100, ",0.00"},
                           {"MARGEM", "Margem", 80, ",0.00"}, {"PR_VENDA", "Pr.Venda", 100, ",0.00"}});
    if (modelo->rowCount() > 0) grade->setCurrentIndex(modelo->index(0, modelo->Campos().indexOf(QStringLiteral("PR_CUSTO"))));
}

bool TFrmAjustaPreco::Digitar(int linha, const QString& campo, const QVariant& valor) {
    const std::optional<Decimal> v = valor.metaType() == QMetaType::fromType<Decimal>() ? std::optional<Decimal>(valor.value<Decimal>())
                                                                                       : Decimal::Ler(valor.toString());
    if (!v) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Digite o valor em número. Exemplo: 3,99."));
        return false;
    }
    TLinhaPreco l{modelo->Numero(linha, "CODIGO").ParaTexto().toInt(), modelo->Numero(linha, "PR_CUSTO"),
                  modelo->Numero(linha, "PERC_CUSTO"), modelo->Numero(linha, "PR_CUSTO2"), modelo->Numero(linha, "MARGEM"),
                  modelo->Numero(linha, "PR_VENDA")};
    const Decimal vendaAnterior = l.PrVenda;
    if (campo == QLatin1String("PR_CUSTO")) l.PrCusto = *v;
    else if (campo == QLatin1String("PERC_CUSTO")) l.PercCusto = *v;
    else if (campo == QLatin1String("MARGEM")) l.Margem = *v;
    else l.PrVenda = *v;
    if (const QString recusa = campo == QLatin1String("PR_VENDA") ? QString() : RecalcularLinhaPreco(l); !recusa.isEmpty()) {
        MostrarErro(QString::fromUtf8("Ajuste de Preços"), recusa);
        return false;
    }
    try {
        const QString recusa = GravarLinhaPreco(m_dados, l, vendaAnterior);
        if (!recusa.isEmpty()) {
            MostrarErro(QString::fromUtf8("Ajuste de Preços"), recusa);
            return false;
        }
    } catch (const std::exception& e) {
        MostrarErro(QString::fromUtf8("Ajuste de Preços"), MensagemDaExcecao(e));
        return false;
    }
    modelo->Mostrar(linha, QStringLiteral("PR_CUSTO"), l.PrCusto);
    modelo->Mostrar(linha, QStringLiteral("PERC_CUSTO"), l.PercCusto);
    modelo->Mostrar(linha, QStringLiteral("PR_CUSTO2"), l.PrCusto2);
    modelo->Mostrar(linha, QStringLiteral("MARGEM"), l.Margem);
    modelo->Mostrar(linha, QStringLiteral("PR_VENDA"), l.PrVenda);
    return true;
}

void TFrmAjustaPreco::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F6) return edtLoc->setFocus();
    QDialog::keyPressEvent(e);
}

bool TFrmAjustaPreco::eventFilter(QObject* o, QEvent* e) {
    if (o == edtLoc && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if ((k == Qt::Key_Up || k == Qt::Key_Down) && modelo->rowCount() > 0) {
            const QModelIndex i = grade->currentIndex();
            const int linha = std::clamp((i.isValid() ? i.row() : 0) + (k == Qt::Key_Down ? 1 : -1), 0, modelo->rowCount() - 1);
            grade->setCurrentIndex(modelo->index(linha, i.isValid() ? i.column() : 0));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
