/*
 * Fills three hooks of ServicosVizinhos() with lambdas that lead to the till's audit, its undo of
 * card payments and its card terminal. The terminal's dialogs live in a static of their own, which
 * CriarTef reads at each call.
 */
#include "pos/ServicosPDV.h"

#include "core/data/ServicosVizinhos.h"
#include "pos/AuditoriaPDV.h"
#include "pos/DesfazimentoTef.h"
#include "pos/TefDigital.h"
#include "platform/base/PastaDoPrograma.h"

void InstalarServicosPDV(TDados& dados) {
    // The hooks keep this pointer, so the TDados must outlive them.
    TDados* d = &dados;
    ServicosVizinhos().RegistrarEstornoFinanceiro = [d](int venda, int operador, const QString& forma) {
        return AuditoriaPDV(*d).RegistrarEstornoFinanceiro(venda, operador, forma);
    };
    ServicosVizinhos().DesfazerTEFSemTerceiraPerna = [](const QString& pasta) { return DesfazerTEFSemTerceiraPerna(pasta); };
    // The card terminal talks to the manager this computer's settings name;
    // without one it does not start, and says why.
    ServicosVizinhos().CriarTef = [d] {
        return std::unique_ptr<ITef>(std::make_unique<TTefDigital>(*d, CriarComponenteTefServico(PastaDoPrograma::Arquivo(QStringLiteral("tef/"))),
                                                                   OperadorTef()));
    };
}

namespace {
std::shared_ptr<IOperadorTef>& OperadorInstalado() {
    static std::shared_ptr<IOperadorTef> operador;
    return operador;
}
}

// A terminal already created keeps the operator it was given; a null one brings the default back.
void DefinirOperadorTef(std::shared_ptr<IOperadorTef> operador) { OperadorInstalado() = std::move(operador); }
std::shared_ptr<IOperadorTef> OperadorTef() { return OperadorInstalado() ? OperadorInstalado() : OperadorTefPadrao(); }
