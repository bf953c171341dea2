#include "fiscal/transport/telas/mdfe/FrmComplementosMDFe.h"

#include "core/data/Dados.h"
#include "fiscal/transport/telas/mdfe/TentarNaJanela.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using JanelasMDFe::Tentar;

TfrmComplementosMDFe::TfrmComplementosMDFe(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), d(dados), m_codigo(codigo) {
    setObjectName(QStringLiteral("frmComplementosMDFe"));
    setWindowTitle(QStringLiteral("Complementos do MDF-e"));
    setFont(FonteDoTexto(11));
    resize(760, 640);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Complementos do MDF-e"),
                                    QStringLiteral("CIOT, lacres e o pagamento da operação de transporte (ANTT).")));
    auto* f = new QFormLayout;
    auto campo = [this](const char* nome, int tamanho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        return e;
    };
    edCIOT = campo("edCIOT", 12);
    edCIOTDocumento = campo("edCIOTDocumento", 18);
    edLacre = campo("edLacre", 20);
    edPagNome = campo("edPagNome", 60);
    edPagDocumento = campo("edPagDocumento", 18);
    edPagValor = campo("edPagValor", 15);
    edBanco = campo("edBanco", 5);
    edAgencia = campo("edAgencia", 10);
    edPix = campo("edPix", 60);
    edValeFornecedor = campo("edValeFornecedor", 18);
    edValePagador = campo("edValePagador", 18);
    edValeCompra = campo("edValeCompra", 20);
    edValeValor = campo("edValeValor", 15);
    edCepCarrega = campo("edCepCarrega", 9);
    edCepDescarrega = campo("edCepDescarrega", 9);
    cbComponente = new QComboBox(this);
    cbComponente->addItems({"01 - Vale-pedágio", "02 - Impostos", "03 - Despesas", "04 - Frete", "99 - Outros"});
    cbComponente->setCurrentIndex(3);
    cbIndPag = new QComboBox(this);
    cbIndPag->addItems({"A Vista", "A Prazo"});
    f->addRow(QStringLiteral("CIOT"), edCIOT);
    f->addRow(QStringLiteral("CPF/CNPJ do CIOT"), edCIOTDocumento);
    f->addRow(QStringLiteral("Lacre"), edLacre);
    f->addRow(QStringLiteral("Responsável pelo pagamento"), edPagNome);
    f->addRow(QStringLiteral("CPF/CNPJ"), edPagDocumento);
    f->addRow(QStringLiteral("Valor do contrato"), edPagValor);
    f->addRow(QStringLiteral("Componente"), cbComponente);
    f->addRow(QStringLiteral("Forma"), cbIndPag);
    f->addRow(QStringLiteral("Banco"), edBanco);
    f->addRow(QStringLiteral("Agência"), edAgencia);
    f->addRow(QStringLiteral("PIX"), edPix);
    auto* vale = new QHBoxLayout;
    vale->addWidget(edValeFornecedor);
    vale->addWidget(edValePagador);
    vale->addWidget(edValeCompra);
    vale->addWidget(edValeValor);
    edValeFornecedor->setPlaceholderText(QStringLiteral("CNPJ da fornecedora"));
    edValePagador->setPlaceholderText(QStringLiteral("CPF/CNPJ do pagador"));
    edValeCompra->setPlaceholderText(QStringLiteral("Nº da compra"));
    edValeValor->setPlaceholderText(QStringLiteral("Valor"));
    f->addRow(QStringLiteral("Vale-pedágio"), vale);
    auto* lotacao = new QHBoxLayout;
    lotacao->addWidget(edCepCarrega);
    lotacao->addWidget(edCepDescarrega);
    edCepCarrega->setPlaceholderText(QStringLiteral("CEP de carregamento"));
    edCepDescarrega->setPlaceholderText(QStringLiteral("CEP de descarregamento"));
    f->addRow(QStringLiteral("Lotação"), lotacao);
    auto* area = new QWidget(this);
    area->setLayout(f);
    caixa->addWidget(area);
    lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("lista"));
    caixa->addWidget(lista, 1);
    connect(edCIOTDocumento, &QLineEdit::returnPressed, this, [this] { IncluirCIOT(); });
    connect(edLacre, &QLineEdit::returnPressed, this, [this] { IncluirLacre(); });
    connect(edPix, &QLineEdit::returnPressed, this, [this] { IncluirPagamento(); });
    connect(edValeValor, &QLineEdit::returnPressed, this, [this] { IncluirValePedagio(); });
    connect(edCepDescarrega, &QLineEdit::returnPressed, this, [this] { DefinirLotacao(); });
    auto* rodape = CriarRodape(this);
    // Inside a layout the footer keeps its own height.
    rodape->setMinimumHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Incluir CIOT"), QStringLiteral("Grava o CIOT"), [this] { IncluirCIOT(); }, fnNovo);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Incluir Lacre"), QStringLiteral("Grava o lacre"), [this] { IncluirLacre(); }, fnNovo);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Incluir Pagamento"), QStringLiteral("Grava o pagamento com o componente e o banco"),
                       [this] { IncluirPagamento(); }, fnGravar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Incluir Vale"), QStringLiteral("Grava o vale-pedágio"), [this] { IncluirValePedagio(); },
                       fnNovo);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Lotação"), QStringLiteral("Grava os CEPs da lotação"), [this] { DefinirLotacao(); }, fnGravar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Del · Excluir"), QStringLiteral("Exclui o complemento escolhido na lista"),
                       [this] { Excluir(); }, fnExcluir);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Volta ao manifesto"), [this] { accept(); }, fnSair);
    caixa->addWidget(rodape);
    Carregar();
}

void TfrmComplementosMDFe::Carregar() {
    lista->clear();
    m_complementos.clear();
    Tentar([&] { m_complementos = EditorMDFe::Complementos(d.Conexao, m_codigo); });
    for (const EditorMDFe::TComplementoMDFe& k : m_complementos) lista->addItem(k.Texto);
}

void TfrmComplementosMDFe::Excluir() {
    const int i = lista->currentRow();
    if (i < 0 || i >= int(m_complementos.size())) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Excluir \"%1\"?").arg(m_complementos[size_t(i)].Texto))) return;
    Tentar([&] { EditorMDFe::RemoverComplemento(d.Conexao, m_codigo, m_complementos[size_t(i)]); });
    Carregar();
}

void TfrmComplementosMDFe::IncluirValePedagio() {
    const auto valor = Decimal::LerDigitado(edValeValor->text());
    if (!valor) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("O valor do vale-pedágio é um número."));
        return;
    }
    if (Tentar([&] {
            EditorMDFe::AdicionarValePedagio(d.Conexao, m_codigo, edValeFornecedor->text(), edValePagador->text(), edValeCompra->text(),
                                             *valor);
        })) {
        for (QLineEdit* e : {edValeFornecedor, edValePagador, edValeCompra, edValeValor}) e->clear();
        Carregar();
    }
}

void TfrmComplementosMDFe::DefinirLotacao() {
    if (Tentar([&] { EditorMDFe::DefinirLotacao(d.Conexao, m_codigo, edCepCarrega->text(), edCepDescarrega->text()); })) Carregar();
}

void TfrmComplementosMDFe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && lista->hasFocus()) {
        Excluir();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmComplementosMDFe::IncluirCIOT() {
    if (Tentar([&] { EditorMDFe::AdicionarCIOT(d.Conexao, m_codigo, edCIOT->text(), edCIOTDocumento->text()); })) {
        edCIOT->clear();
        edCIOTDocumento->clear();
        Carregar();
    }
}

void TfrmComplementosMDFe::IncluirLacre() {
    if (Tentar([&] { EditorMDFe::AdicionarLacre(d.Conexao, m_codigo, edLacre->text()); })) {
        edLacre->clear();
        Carregar();
    }
}

void TfrmComplementosMDFe::IncluirPagamento() {
    const auto valor = Decimal::LerDigitado(edPagValor->text());
    if (!valor) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("O valor do contrato é um número."));
        return;
    }
    EditorMDFe::TPagamentoMDFe p;
    p.Nome = edPagNome->text();
    p.CpfCnpj = edPagDocumento->text();
    p.ValorContrato = *valor;
    p.IndPag = cbIndPag->currentIndex();
    p.Componentes = {{cbComponente->currentIndex(), *valor, cbComponente->currentText().mid(5)}};
    int pagamento = 0;
    if (!Tentar([&] { pagamento = EditorMDFe::AdicionarPagamento(d.Conexao, m_codigo, p); })) return;
    if (!edBanco->text().trimmed().isEmpty() || !edPix->text().trimmed().isEmpty())
        Tentar([&] { EditorMDFe::AdicionarBanco(d.Conexao, pagamento, edBanco->text(), edAgencia->text(), edPix->text()); });
    Carregar();
}
