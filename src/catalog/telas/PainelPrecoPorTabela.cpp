#include "catalog/telas/PainelPrecoPorTabela.h"

#include "catalog/telas/ModeloColunaEditavel.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Tema.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kColunaValor = 3;

QString Dinheiro(const Decimal& v) { return v.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }
}  // namespace

TPainelPrecoPorTabela::TPainelPrecoPorTabela(TDados& dados, QWidget* pai) : QWidget(pai), m_dados(dados) {
    setObjectName(QStringLiteral("painelPrecoPorTabela"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new QLabel(QString::fromUtf8("Quanto este produto custa em cada tabela de preço"), this);
    titulo->setFont(FonteDoTexto(12, true));
    l->addWidget(titulo);
    auto* dica = new QLabel(QString::fromUtf8("Digite o preço na coluna da direita: é por ele que o item entra na venda dos "
                                              "clientes daquela tabela. Deixando em branco, o produto sai pelo preço de lista "
                                              "normal."),
                            this);
    dica->setWordWrap(true);
    l->addWidget(dica);
    // Only the price column takes typing; the price typed goes to the panel, which saves it.
    m_modelo = new TModeloColunaEditavel(this, kColunaValor, [this](int linha, const QVariant& v) { return GravarLinha(linha, v); });
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("gradePrecoPorTabela"));
    grade->setModel(m_modelo);
    l->addWidget(grade, 1);
    lblVazio = new QLabel(QString::fromUtf8("Nenhuma tabela de preço cadastrada ainda. Crie a primeira em Financeiro > Tabela "
                                            "de Preço."),
                          this);
    lblVazio->setObjectName(QStringLiteral("lblSemTabela"));
    lblVazio->setStyleSheet(QStringLiteral("color: #6C757D;"));
    lblVazio->hide();
    l->addWidget(lblVazio, 1);
    auto* rodape = new QLabel(QString::fromUtf8("As tabelas são criadas em Financeiro > Tabela de Preço, e cada cliente recebe "
                                                "a dele no cadastro de Pessoas."),
                              this);
    rodape->setStyleSheet(QStringLiteral("color: #6C757D;"));
    rodape->setFixedHeight(26);
    l->addWidget(rodape);
}

void TPainelPrecoPorTabela::Carregar(int produto) {
    ConfirmarEdicao();
    m_produto = produto;
    m_linhas = PrecosPorTabela(m_dados, produto);
    Mostrar();
}

void TPainelPrecoPorTabela::Mostrar() {
    std::vector<QVariantList> linhas;
    for (const TPrecoPorTabela& l : m_linhas)
        linhas.push_back({l.Nome, ComoATabelaFunciona(l), Dinheiro(l.PrecoLista),
                          l.Valor > Decimal() ? Dinheiro(l.Valor) : QString()});
    m_modelo->Definir({"TABELA", "MODO", "PR_VENDA", "VALOR"}, {}, std::move(linhas));
    const QStringList titulos = {QString::fromUtf8("Tabela de preço"), QStringLiteral("Como ela funciona"),
                                 QString::fromUtf8("Preço de lista"), QString::fromUtf8("Preço nesta tabela")};
    const int larguras[] = {260, 300, 110, 140};
    for (int i = 0; i < titulos.size() && i < grade->QtdColunas(); ++i) {
        grade->Coluna(i)->SetTitulo(titulos[i]);
        grade->Coluna(i)->SetLargura(larguras[i]);
        if (i >= 2) grade->Coluna(i)->SetAlinhamento(Qt::AlignRight);
    }
    const bool vazio = m_produto > 0 && m_linhas.isEmpty();
    grade->setVisible(!vazio);
    lblVazio->setVisible(vazio);
}

void TPainelPrecoPorTabela::ConfirmarEdicao() { EncerrarEdicaoDaGrade(grade); }

bool TPainelPrecoPorTabela::GravarLinha(int linha, const QVariant& digitado) {
    if (linha < 0 || linha >= m_linhas.size()) return false;
    TPrecoPorTabela& l = m_linhas[linha];
    const QString recusa = RecusaDePrecoNaTabela(l);
    if (!recusa.isEmpty()) {
        Informar(QString::fromUtf8("Esta tabela não usa preço por produto"), recusa);
        return false;
    }
    const QString texto = digitado.toString().trimmed();
    const std::optional<Decimal> valor = texto.isEmpty() ? std::optional<Decimal>(Decimal()) : LerValorDigitado(texto);
    if (!valor) return false;
    const TPrecoPorTabela antes = l;
    l.Valor = *valor < Decimal() ? Decimal() : *valor;
    try {
        GravarPrecoPorTabela(m_dados, m_produto, l);
    } catch (const std::exception& e) {
        l = antes;
        LogErro(QStringLiteral("Produto"), QStringLiteral("preco por tabela"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("O preço desta tabela não foi gravado."), {MensagemDaExcecao(e)});
        return false;
    }
    static_cast<TModeloColunaEditavel*>(m_modelo)->Mostrar(m_modelo->index(linha, kColunaValor),
                                                   l.Valor > Decimal() ? Dinheiro(l.Valor) : QString());
    return true;
}
