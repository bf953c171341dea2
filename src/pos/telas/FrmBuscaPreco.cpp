#include "pos/telas/FrmBuscaPreco.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "pos/ConsultasDoCaixa.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmBuscaPreco::TFrmBuscaPreco(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("FrmBuscaPreco"));
    setWindowTitle(QString::fromUtf8("Busca Preço"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 20);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Busca Preço"),
                                QString::fromUtf8("Consulta o preço de um produto pelo código de barras ou pela descrição.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 16, 24, 0);
    corpo->setSpacing(10);
    auto* rotulo = new QLabel(QString::fromUtf8("Passe o Código de Barras, Descrição ou Referência"), this);
    rotulo->setFont(FonteDoTexto(13, true));
    rotulo->setStyleSheet(QStringLiteral("color: #6C757D;"));
    edtBusca = new QLineEdit(this);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setFont(FonteDoTexto(22));
    edtBusca->setMaxLength(60);
    lblProduto = new QLabel(this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setFont(FonteDoTexto(18, true));
    lblProduto->setWordWrap(true);
    lblPreco = new QLabel(this);
    lblPreco->setObjectName(QStringLiteral("lblPreco"));
    lblPreco->setFont(FonteDoTexto(40, true));
    lblPreco->setStyleSheet(QStringLiteral("color: #198754;"));
    lblPreco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    corpo->addWidget(rotulo);
    corpo->addWidget(edtBusca);
    corpo->addWidget(lblProduto);
    corpo->addWidget(lblPreco);
    corpo->addStretch();
    v->addLayout(corpo, 1);
    resize(640, 340);
    InstalarFocoSublinhado(this);
    connect(edtBusca, &QLineEdit::textChanged, this, [this](const QString& t) {
        try {
            Buscar(t);
        } catch (std::exception& e) {
            TratarNaAplicacao(this, e);
        }
    });
    edtBusca->setFocus();
}

void TFrmBuscaPreco::Buscar(const QString& texto) {
    const std::optional<TPrecoEncontrado> p = BuscarPreco(m_dados, texto);
    lblProduto->setText(p ? p->Produto : QString());
    lblPreco->setText(p ? p->Preco : QString());
}
