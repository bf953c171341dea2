#include "registers/telas/PecasDasTelas.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "registers/Moeda.h"
#include "registers/Recusa.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TDireitosTela DireitosDaTela(TDados& d, const QString& chave, const QString& form) {
    TDireitosTela r;
    try {
        Habilitacoes(d, chave, form);
        if (d.eSupervisor) return {true, true, true};
        r.Incluir = PodeNoBotao(d, "INCLUIR");
        r.Editar = PodeNoBotao(d, "EDITAR");
        r.Excluir = PodeNoBotao(d, "EXCLUIR");
    } catch (const std::exception& e) {
        // Without the rights read, nothing is granted.
        LogAviso(QStringLiteral("Financeiro"), QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
        r = TDireitosTela();
    }
    return r;
}

QWidget* CampoRotulado(QLayout* layout, const QString& legenda, QWidget* controle) {
    auto* bloco = new QWidget;
    auto* v = new QVBoxLayout(bloco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* l = new QLabel(legenda, bloco);
    l->setFont(FonteDoTexto(10, true));
    l->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    v->addWidget(l);
    controle->setParent(bloco);
    controle->setMinimumHeight(28);
    v->addWidget(controle);
    layout->addWidget(bloco);
    return bloco;
}

void CampoNaGrade(QGridLayout* grade, int linha, int coluna, const QString& legenda, QWidget* controle, int colunas) {
    auto* host = new QWidget;
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    CampoRotulado(v, legenda, controle);
    grade->addWidget(host, linha, coluna, 1, colunas);
}

void PrepararGradeDeLista(TGradeBS* grade, TModeloConsulta* modelo, const QStringList& titulos, std::initializer_list<int> larguras) {
    grade->SetSomenteLeitura(true);
    grade->SetBotaoIncluir(false);
    grade->setModel(modelo);
    grade->setSortingEnabled(false);
    int i = 0;
    for (const int largura : larguras) {
        if (i < titulos.size()) grade->Coluna(i)->SetTitulo(titulos[i]);
        if (largura > 0) grade->Coluna(i)->SetLargura(largura);
        else grade->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
        ++i;
    }
}

bool TeclaDoFormulario(QWidget* formulario, QKeyEvent* e, const std::function<void()>& gravar, const std::function<void()>& sair) {
    switch (e->key()) {
    case Qt::Key_F5: gravar(); return true;
    case Qt::Key_Escape: sair(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    {
        // As Tab does: the next control in the focus chain.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(formulario, &tab);
        return true;
    }
    default: return false;
    }
}

Decimal ValorDoCampo(const QLineEdit* campo) {
    QString t = campo->text().trimmed();
    // With a comma the points only separate thousands.
    if (t.contains(QLatin1Char(','))) t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::Ler(t).value_or(Decimal(0, 2)).Arredondado(2);
}

void MostrarValor(QLineEdit* campo, const Decimal& valor) { campo->setText(MoedaComMilhar(valor.Arredondado(2))); }

void AceitarSoValor(QLineEdit* campo) {
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), campo));
}

void MostrarRecusa(const TRecusa& r) {
    if (r.Vazia() || r.Mensagem.isEmpty()) return;
    if (!r.Erro) {
        Avisar(r.Titulo, r.Mensagem);
        return;
    }
    const Excecao erro(r.Mensagem);
    if (TGanchoErro* gancho = GanchoErroAtual()) gancho->AoFalhar(nullptr, erro);
    else MostrarErro(QStringLiteral("Erro"), r.Mensagem);
}

int CodigoEscolhido(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

void EscolherCodigo(QComboBox* lista, int codigo) { lista->setCurrentIndex(codigo > 0 ? lista->findData(codigo) : -1); }
