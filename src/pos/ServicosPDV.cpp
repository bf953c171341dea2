#include "pos/ServicosPDV.h"

#include "core/data/ServicosVizinhos.h"
#include "pos/AuditoriaPDV.h"

void InstalarServicosPDV(TDados& dados) {
    TDados* d = &dados;
    ServicosVizinhos().RegistrarEstornoFinanceiro = [d](int venda, int operador, const QString& forma) {
        return AuditoriaPDV(*d).RegistrarEstornoFinanceiro(venda, operador, forma);
    };
}
