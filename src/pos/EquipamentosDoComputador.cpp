#include "pos/EquipamentosDoComputador.h"

#include "core/data/ServicosDesktop.h"
#include "platform/base/Excecao.h"
#include "pos/TefDigital.h"

namespace {
std::unique_ptr<IEquipamentosDoComputador>& Atual() {
    static std::unique_ptr<IEquipamentosDoComputador> atual = std::make_unique<TSemEquipamentosConfigurados>();
    return atual;
}
}

void TSemEquipamentosConfigurados::AdministrativoTef(TDados&) {
    // The card-terminal core started by InicializaTef has its own menu.
    if (auto* tef = dynamic_cast<TTefDigital*>(TefAtual())) return tef->Administrativo();
    throw Excecao(QStringLiteral("Nenhum gerenciador de TEF está configurado neste computador."));
}

bool TSemEquipamentosConfigurados::InicializarSat(TDados&, QString& resposta) {
    resposta = QStringLiteral("Nenhuma biblioteca do SAT está configurada neste computador.");
    return false;
}

IEquipamentosDoComputador& EquipamentosDoComputador() { return *Atual(); }

void DefinirEquipamentosDoComputador(std::unique_ptr<IEquipamentosDoComputador> aEquipamentos) {
    Atual() = aEquipamentos ? std::move(aEquipamentos) : std::make_unique<TSemEquipamentosConfigurados>();
}
