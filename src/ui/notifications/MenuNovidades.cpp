#include "ui/notifications/MenuNovidades.h"

#include "core/log/Log.h"
#include "ui/notifications/Notificacoes.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>
#include <array>
#include <optional>

namespace {
const QString kArea = QStringLiteral("Menu");

std::optional<std::array<int, 3>> LerVersao(QString t) {
    t = t.trimmed();
    if (t.startsWith(QLatin1Char('v'), Qt::CaseInsensitive)) t = t.mid(1);
    if (t.isEmpty()) return std::nullopt;
    const QStringList partes = t.split(QLatin1Char('.'));
    std::array<int, 3> v{0, 0, 0};
    for (int i = 0; i < partes.size() && i < 3; ++i) {
        bool ok = false;
        v[i] = partes[i].trimmed().toInt(&ok);
        if (!ok || v[i] < 0) return std::nullopt;
    }
    return v;
}

// Every action below a widget, depth first in menu order.
void Coletar(QWidget* w, QList<QAction*>& saida) {
    if (!w) return;
    for (QAction* a : w->actions()) {
        saida.append(a);
        if (a->menu()) Coletar(a->menu(), saida);
    }
}

QAction* Achar(QWidget* menu, const QString& nome) {
    QList<QAction*> todas;
    Coletar(menu, todas);
    for (QAction* a : todas)
        if (a->objectName().compare(nome, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

QString Base(const QString& texto) { return texto.section(QLatin1Char('\t'), 0, 0); }

void Trocar(QAction* a, const QString& texto) {
    if (a->text() != texto) a->setText(texto);
}
}

QList<TNovidadeMenu> TMenuNovidades::Catalogo() {
    using F = TFeitioRelatorio;
    return {
        {"MnRelDRE", "DRE - Demonstração do Resultado",
         "O resultado do período no formato da Lei 6.404/76: receita bruta, deduções, custo da mercadoria, despesas "
         "por natureza e o lucro no fim. Compara com o período anterior e aponta o que está distorcendo a conta.",
         "Relatórios > Financeiro", "7.4.6", F::frPainel},
        {"MnAuditoriaDRE", "DRE - Auditoria dos Dados",
         "Conserta os três defeitos de lançamento que a DRE denuncia: devolução gravada em conta de despesa, título "
         "sem natureza e produto vendido sem custo. Entra, arruma e sai -- a DRE seguinte já sai certa.",
         "Relatórios > Financeiro", "7.4.6", F::frLista},
        {"MnCurvaABCPainel", "Curva ABC - Giro, Margem e Estoque",
         "Cruza giro, margem e estoque parado para decidir o que repor e o que liquidar. Não substitui a Curva ABC "
         "impressa, que continua no mesmo lugar: aquela é lista para conferir, esta é painel para decidir.",
         "Relatórios > Produtos", "7.4.6", F::frPainel},
        {"NovoDashboard1", "Ticket Médio c/ Horários",
         "Recebeu a mesma roupagem da DRE: gráficos por hora e por dia da semana, filtro de período e comparação -- "
         "para enxergar em que horário a loja vende e em qual só abre a porta.",
         "Relatórios > Vendas", "7.4.6", F::frPainel},
        {"MnRelDevolucao", "Relatórios de Devolução",
         "Devoluções no período, taxa de devolução por produto, créditos de cliente em aberto e estoque avariado com "
         "custo.",
         "Relatórios > Vendas", "7.1.8", F::frLista},
        {"MnRelProdVendNcm", "Relatório Sintético de Produtos Vendidos (NCM)",
         "O que saiu no período agrupado por NCM -- é o formato que a contabilidade pede.", "Relatórios > Vendas",
         "7.1.8", F::frLista},
        {"MnAuditoriaCancelamentos", "Auditoria de Cancelamentos (PDV)",
         "Quem cancelou, o que cancelou e quanto isso somou, com a trilha do dinheiro por operador e por terminal.",
         "Relatórios > Vendas", "7.1.8", F::frLista},
    };
}

QString TMenuNovidades::VersaoInstalada() {
    const auto& fontes = TCentralNotificacoes::Fontes();
    const QString texto = fontes.versaoInstalada ? fontes.versaoInstalada() : QCoreApplication::applicationVersion();
    const auto v = LerVersao(texto);
    if (!v) return {};
    return QStringLiteral("%1.%2.%3").arg((*v)[0]).arg((*v)[1]).arg((*v)[2]);
}

bool TMenuNovidades::EhNovaEm(const QString& aVersaoEstreia, const QString& aInstalada) {
    const auto estreia = LerVersao(aVersaoEstreia);
    const auto instalada = LerVersao(aInstalada);
    if (!estreia || !instalada || (*estreia)[0] != (*instalada)[0]) return false;
    const int distancia = ((*instalada)[1] * 10 + (*instalada)[2]) - ((*estreia)[1] * 10 + (*estreia)[2]);
    return distancia < 3;
}

bool TMenuNovidades::EhNova(const QString& aVersaoEstreia) { return EhNovaEm(aVersaoEstreia, VersaoInstalada()); }

QList<TNovidadeMenu> TMenuNovidades::Novas() {
    QList<TNovidadeMenu> r;
    for (const TNovidadeMenu& n : Catalogo())
        if (EhNova(n.Versao)) r.append(n);
    return r;
}

int TMenuNovidades::TotalNovas() { return static_cast<int>(Novas().size()); }

QString TMenuNovidades::Selo(const TNovidadeMenu& n) {
    if (EhNova(n.Versao)) return QStringLiteral("NOVO");
    return n.Feitio == TFeitioRelatorio::frPainel ? QStringLiteral("Painel") : QString();
}

QString TMenuNovidades::ComSelo(const QString& aTexto, const QString& aSelo) {
    return aSelo.isEmpty() ? Base(aTexto) : Base(aTexto) + QLatin1Char('\t') + aSelo;
}

void TMenuNovidades::Aplicar(QWidget* aMenu) {
    try {
        int novos = 0;
        for (const TNovidadeMenu& n : Catalogo()) {
            QAction* a = Achar(aMenu, n.Item);
            if (!a) continue;
            const QString selo = Selo(n);
            novos += selo == QLatin1String("NOVO") ? 1 : 0;
            Trocar(a, ComSelo(a->text(), selo));
        }
        if (novos > 0)
            LogInfo(kArea, QStringLiteral("selo de novidade"),
                    QString::number(novos) + " item(ns) marcado(s) na versao " + VersaoInstalada());
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("selo de novidade"), QString::fromUtf8(e.what()));
    }
}

void TMenuNovidades::LimparSelos(QWidget* aMenu) {
    for (const TNovidadeMenu& n : Catalogo())
        if (QAction* a = Achar(aMenu, n.Item); a && a->text().contains(QLatin1Char('\t'))) Trocar(a, Base(a->text()));
}

void TMenuNovidades::AjustarItemDeNovidades(QAction* aItem) {
    if (!aItem) return;
    const int n = TotalNovas();
    aItem->setVisible(n > 0);
    // The separator just before it in its menu follows the same visibility.
    for (QObject* o : aItem->associatedObjects()) {
        auto* menu = qobject_cast<QWidget*>(o);
        if (!menu) continue;
        const QList<QAction*> irmaos = menu->actions();
        const qsizetype i = irmaos.indexOf(aItem);
        if (i > 0 && (irmaos[i - 1]->isSeparator() || irmaos[i - 1]->text() == QLatin1String("-")))
            irmaos[i - 1]->setVisible(n > 0);
    }
    if (n > 0) Trocar(aItem, Base(aItem->text()) + QStringLiteral("\t(%1)").arg(n));
}
